/*
 * Builds the find dialog and keeps its search options in the widgets themselves, so the getters
 * and setters have no second copy to keep in step. The button's click is passed on as Find, and
 * the receiver then reads the text and options through the getters. Closing only hides the dialog,
 * so the same object serves the next Execute with its settings intact.
 */
#include "controls/FindDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    setModal(false);

    EditFindText = new QLineEdit(this);
    EditFindText->setObjectName(QStringLiteral("EditFindText"));
    CheckBoxWholeWord = new QCheckBox(QStringLiteral("全字匹配"), this);
    CheckBoxWholeWord->setObjectName(QStringLiteral("CheckBoxWholeWord"));
    CheckBoxMatchCase = new QCheckBox(QStringLiteral("区分大小写"), this);
    CheckBoxMatchCase->setObjectName(QStringLiteral("CheckBoxMatchCase"));
    auto* direction = new QGroupBox(QStringLiteral("方向"), this);
    // Sharing the group box as parent makes the two buttons exclusive, which setDown relies on.
    RadioButtonUp = new QRadioButton(QStringLiteral("向上"), direction);
    RadioButtonUp->setObjectName(QStringLiteral("RadioButtonUp"));
    RadioButtonDown = new QRadioButton(QStringLiteral("向下"), direction);
    RadioButtonDown->setObjectName(QStringLiteral("RadioButtonDown"));
    RadioButtonDown->setChecked(true);
    auto* dl = new QHBoxLayout(direction);
    dl->addWidget(RadioButtonUp);
    dl->addWidget(RadioButtonDown);

    ButtonFindNext = new QPushButton(QStringLiteral("查找下一个"), this);
    ButtonFindNext->setObjectName(QStringLiteral("ButtonFindNext"));
    ButtonFindNext->setDefault(true);
    // The field starts empty and textChanged fires only on a change, so the first state must be
    // set by hand.
    ButtonFindNext->setEnabled(false);
    ButtonCancel = new QPushButton(QStringLiteral("取消"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("查找内容:"), this));
    row->addWidget(EditFindText, 1);
    auto* options = new QVBoxLayout;
    options->addWidget(CheckBoxWholeWord);
    options->addWidget(CheckBoxMatchCase);
    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    lower->addWidget(direction);
    auto* left = new QVBoxLayout;
    left->addLayout(row);
    left->addLayout(lower);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ButtonFindNext);
    buttons->addWidget(ButtonCancel);
    buttons->addStretch(1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);

    // textChanged also fires for text set by code, so setFindText enables the button as typing
    // does.
    connect(EditFindText, &QLineEdit::textChanged, this,
        [this](const QString& text) { ButtonFindNext->setEnabled(!text.isEmpty()); });
    connect(ButtonFindNext, &QPushButton::clicked, this, &TFindDialog::Find);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString TFindDialog::FindText() const
{
    return EditFindText->text();
}

void TFindDialog::setFindText(const QString& text)
{
    EditFindText->setText(text);
}

bool TFindDialog::matchCase() const
{
    return CheckBoxMatchCase->isChecked();
}

void TFindDialog::setMatchCase(bool on)
{
    CheckBoxMatchCase->setChecked(on);
}

// Uses the box's own hidden state, not its visibility, which would also be false whenever the
// dialog is closed. The tick survives hiding and counts again once the box is shown.
bool TFindDialog::wholeWord() const
{
    // A hidden box is not an option the user could set.
    return !CheckBoxWholeWord->isHidden() && CheckBoxWholeWord->isChecked();
}

void TFindDialog::setWholeWord(bool on)
{
    CheckBoxWholeWord->setChecked(on);
}

bool TFindDialog::down() const
{
    return RadioButtonDown->isChecked();
}

// Checks the wanted button instead of unchecking the other, since an exclusive group does not let
// its checked button be cleared directly.
void TFindDialog::setDown(bool on)
{
    (on ? RadioButtonDown : RadioButtonUp)->setChecked(true);
}

void TFindDialog::setWholeWordVisible(bool visible)
{
    // Hiding the box explicitly keeps it hidden when the dialog is next shown.
    CheckBoxWholeWord->setHidden(!visible);
}

void TFindDialog::Execute()
{
    show();
    // Needed when the dialog is already open behind another window, where show alone changes
    // nothing.
    raise();
    activateWindow();
    EditFindText->setFocus();
    // With the old text selected, typing replaces it at once.
    EditFindText->selectAll();
}
