/*
 * Builds the replace dialog and turns its button clicks into signals; it does no searching itself.
 * The owner connects to Find, Replace and ReplaceAll and reads the texts and options through the
 * getters when a signal arrives. That state lives in the widgets alone, and cancelling merely
 * hides the window, so the last texts and options are still there at the next Execute().
 */
#include "dialogs/ReplaceDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TReplaceDialog::TReplaceDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("替换"));
    // Non-modal, so the user can go on working in the editor while the dialog is open.
    setModal(false);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    EditFindText = new QLineEdit(this);
    EditFindText->setObjectName(QStringLiteral("EditFindText"));
    EditReplaceText = new QLineEdit(this);
    EditReplaceText->setObjectName(QStringLiteral("EditReplaceText"));
    form->addRow(QStringLiteral("查找内容："), EditFindText);
    form->addRow(QStringLiteral("替换为："), EditReplaceText);
    left->addLayout(form);
    auto* options = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    CheckBoxWholeWord = new QCheckBox(QStringLiteral("全字匹配"), this);
    CheckBoxWholeWord->setObjectName(QStringLiteral("CheckBoxWholeWord"));
    CheckBoxMatchCase = new QCheckBox(QStringLiteral("区分大小写"), this);
    CheckBoxMatchCase->setObjectName(QStringLiteral("CheckBoxMatchCase"));
    checks->addWidget(CheckBoxWholeWord);
    checks->addWidget(CheckBoxMatchCase);
    options->addLayout(checks);
    auto* direction = new QGroupBox(QStringLiteral("方向"), this);
    auto* dirs = new QHBoxLayout(direction);
    // Radio buttons exclude one another among siblings of the same parent, so both must be
    // children of the group box.
    RadioButtonUp = new QRadioButton(QStringLiteral("向上"), direction);
    RadioButtonUp->setObjectName(QStringLiteral("RadioButtonUp"));
    RadioButtonDown = new QRadioButton(QStringLiteral("向下"), direction);
    RadioButtonDown->setObjectName(QStringLiteral("RadioButtonDown"));
    // One direction is checked from the start, and a click cannot clear a checked radio button
    // without checking the other. down() being false therefore means up.
    RadioButtonDown->setChecked(true);
    dirs->addWidget(RadioButtonUp);
    dirs->addWidget(RadioButtonDown);
    options->addWidget(direction);
    left->addLayout(options);
    outer->addLayout(left);

    auto* buttons = new QVBoxLayout;
    // Each call appends to the column, so the order of the calls below is the order on screen.
    const auto button = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and the focused one
        // would then take the Enter key. With this off, Enter keeps triggering ButtonFindNext, the
        // default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    ButtonFindNext = button(QStringLiteral("查找下一个"), "ButtonFindNext");
    ButtonFindNext->setDefault(true);
    ButtonReplace = button(QStringLiteral("替换"), "ButtonReplace");
    ButtonReplaceAll = button(QStringLiteral("全部替换"), "ButtonReplaceAll");
    ButtonCancel = button(QStringLiteral("取消"), "ButtonCancel");
    buttons->addStretch();
    outer->addLayout(buttons);

    // Signals are connected directly to signals, so a click reaches the owner with no slot in
    // between.
    connect(ButtonFindNext, &QPushButton::clicked, this, &TReplaceDialog::Find);
    connect(ButtonReplace, &QPushButton::clicked, this, &TReplaceDialog::Replace);
    connect(ButtonReplaceAll, &QPushButton::clicked, this, &TReplaceDialog::ReplaceAll);
    // hide() rather than reject(), so this button emits no rejected() or finished().
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString TReplaceDialog::FindText() const
{
    // Returned as typed: blanks at either end count as part of the search text.
    return EditFindText->text();
}
QString TReplaceDialog::ReplaceText() const
{
    return EditReplaceText->text();
}
bool TReplaceDialog::matchCase() const
{
    return CheckBoxMatchCase->isChecked();
}
bool TReplaceDialog::wholeWord() const
{
    return CheckBoxWholeWord->isChecked();
}
bool TReplaceDialog::down() const
{
    return RadioButtonDown->isChecked();
}

void TReplaceDialog::Execute()
{
    // On a dialog that is already visible show() changes nothing, so raise() and activateWindow()
    // are what bring it forward. Selecting the old search text lets the next keystroke replace it.
    show();
    raise();
    activateWindow();
    EditFindText->selectAll();
    EditFindText->setFocus();
}
