/*
 * Runs a single-record dialog around the hooks a subclass overrides. The constructor builds an
 * empty form above the two buttons, and the subclass adds its rows. The first show centres the
 * window, loads the record in edit mode and then locks what the rights or canSave() forbid. "确定"
 * goes through okClicked(), which accepts the dialog only when save() reports true. The mode text
 * has to be set before the dialog is shown, since showEvent() acts on it once.
 */
#include "dialogs/ItemDialog.h"

#include "dialogs/FrameSupport.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

ItemDialog::ItemDialog(QWidget* parent, const QString& caption, const QString& rightsArea)
    : QDialog(parent)
    , m_rightsArea(rightsArea)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);

    auto* outer = new QVBoxLayout(this);
    // A dialog border: the size follows the controls and the user cannot change it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_form = new QFormLayout;
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    outer->addLayout(m_form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonOk = new QPushButton(QStringLiteral("确定"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("取消"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    outer->addLayout(buttons);

    connect(ButtonOk, &QPushButton::clicked, this, &ItemDialog::okClicked);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString ItemDialog::memoText(const QPlainTextEdit& memo, itemrules::MemoLines rule)
{
    return itemrules::memoText(memo.toPlainText(), rule);
}

void ItemDialog::setClientSize(int width, int height)
{
    // The constructor's SetFixedSize constraint would pull the window back to its size hint at the
    // next layout pass, so it is lifted before the fixed size is set.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setFixedSize(width, height);
}

void ItemDialog::addFieldRow(const QString& label, QWidget* control, const char* objectName)
{
    control->setObjectName(QString::fromLatin1(objectName));
    // Whatever parent the control was built with, the dialog now owns it, and the findChildren()
    // calls in setReadonly() can reach it.
    control->setParent(this);
    if (label.isEmpty())
        m_form->addRow(control);
    else
        m_form->addRow(label, control);
}

// findChildren() searches recursively, so inputs nested in group boxes are reached too. Text
// inputs become read-only rather than disabled, which still lets the user select and copy; a combo
// box has no read-only state and is disabled.
void ItemDialog::setReadonly()
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setReadOnly(true);
    for (QPlainTextEdit* m : findChildren<QPlainTextEdit*>())
        m->setReadOnly(true);
    for (QTextEdit* m : findChildren<QTextEdit*>())
        m->setReadOnly(true);
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setEnabled(false);
    for (QAbstractSpinBox* s : findChildren<QAbstractSpinBox*>())
        s->setReadOnly(true);
    // Only checkable buttons are locked here. Plain push buttons such as "取消" stay usable, which
    // is why ButtonOk needs its own line below.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->isCheckable())
            b->setEnabled(false);
    ButtonOk->setEnabled(false);
}

// The constant false lets a check end with "return refuse(...)". A null `control` shows the
// message and leaves the focus alone.
bool ItemDialog::refuse(QWidget* control, const QString& message)
{
    Dialogs::message(message);
    if (control)
        control->setFocus();
    return false;
}

bool ItemDialog::codeAndNameOk(QLineEdit* code, QLineEdit* name, const QString& nameMissing)
{
    if (const QString m = itemrules::codeCheck(code->text()); !m.isEmpty())
        return refuse(code, m);
    // isEmpty() does not trim, so a name made of blanks passes.
    if (name->text().isEmpty())
        return refuse(name, nameMissing);
    return true;
}

bool ItemDialog::replyOk(const QString& code, const itemrules::ReplyTexts& texts)
{
    if (code == QLatin1String("ok"))
        return true;
    Dialogs::message(texts.message(code));
    return false;
}

void ItemDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    // Show events come again when a hidden dialog reappears, and a second load would overwrite
    // what the user typed. The flag is set before loading, so a show event arriving during the
    // load returns early as well.
    m_shownOnce = true;
    framesupport::centreOnScreen(*this);
    if (m_firstInput)
        m_firstInput->setFocus();
    if (isEdit()) {
        framesupport::guarded([this] {
            loadData();
            return true;
        });
        // No main window means no rights.
        if (!FormMain || FormMain->isReadonly(m_rightsArea, QStringLiteral("u")))
            setReadonly();
    }
    // Asked after loadData(), because the answer may depend on the record just loaded. It can only
    // disable the button, so it never undoes setReadonly().
    if (!canSave())
        ButtonOk->setEnabled(false);
}

void ItemDialog::okClicked()
{
    // Asked again at the click, as the answer may have changed since the dialog was shown.
    if (!canSave())
        return;
    // A save reloads the page only once it has stored the item: a reload
    // that fails then shows nothing it showed before.
    bool saved = false;
    // `saved` is captured by reference and starts as false, so the dialog stays open unless save()
    // really ran and succeeded.
    const auto run = [this, &saved] { saved = framesupport::guarded([this] { return save(); }); };
    if (FormMain)
        FormMain->reloadAfterWrite(run);
    else
        run();
    if (saved)
        accept();
}
