/*
 * Fills the form from the prompt grid's current row when editing, checks the input, then sends it
 * as a new prompt or as an update of current_promptId. After an accepted reply the list is read
 * again and the saved row shown. A reply that comes back empty leads to a follow-up read instead,
 * and m_unsure carries an unsettled outcome into the next save.
 */
#include "dialogs/FormNewPrompt.h"

#include "dialogs/SimpleListRules.h"
#include "dialogs/StoredPageRow.h"
#include "mainwindow/main.h"
#include "service/UnitHttp.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormNewPrompt::TFormNewPrompt(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("用户提示"), QStringLiteral("prompt"))
{
    setObjectName(QStringLiteral("TFormNewPrompt"));
    EditCode = addField(QStringLiteral("代码："), new QLineEdit, "EditCode");
    EditName = addField(QStringLiteral("提示标题："), new QLineEdit, "EditName");
    memoDesc = addField(QStringLiteral("提示内容："), new QPlainTextEdit, "memoDesc");
    EditCode->setMinimumWidth(300);
    memoDesc->setFixedHeight(90);
    setFirstInput(EditCode);
}

void TFormNewPrompt::loadData()
{
    const auto cells = rowdialog::storedCells(FormMain->gridPrompt);
    // Leaving here keeps m_loaded false, so canSave() refuses an edit that has no stored id.
    if (!cells)
        return;
    m_loaded = true;
    current_promptId = cells->value(0).toInt();
    EditCode->setText(cells->value(1));
    EditName->setText(cells->value(2));
    memoDesc->setPlainText(itemrules::memoShown(cells->value(3), itemrules::MemoLines::EachEnded));
}

bool TFormNewPrompt::canSave() const
{
    // An edit writes back only a prompt it found as stored.
    return isNew() || m_loaded;
}

void TFormNewPrompt::setReadonly()
{
    EditCode->setReadOnly(true);
    memoDesc->setReadOnly(true);
    ButtonOk->setEnabled(false);
}

bool TFormNewPrompt::save()
{
    const QString code = EditCode->text();
    const QString title = EditName->text();
    if (!codeAndNameOk(EditCode, EditName, QStringLiteral("请输入提示标题！")))
        return false;
    // The line mode has to match loadData(), or text saved unchanged could differ from what was
    // loaded.
    const QString content = memoText(*memoDesc, itemrules::MemoLines::EachEnded);
    if (content.isEmpty())
        return refuse(memoDesc, QStringLiteral("请输入名称！"));
    const rowdialog::RowSave row { &TFormMain::loadGridPrompt, &TFormMain::gJsonPrompt, FormMain->gridPrompt,
        gridpages::promptRow, rowdialog::rowOfSave(isNew(), code, current_promptId), { code, title, content },
        QStringLiteral("建提示信息失败") };
    // A result here ends the save before anything is sent: after a lost reply the prompt may
    // already be stored, and sending it again could duplicate it.
    if (const auto over = rowdialog::beforeResend(row, m_unsure))
        return *over;
    const QString reply = isNew()
        ? FormHttp->PromptNew(code, title, content)
        : FormHttp->PromptUpdate(QString::number(current_promptId), code, title, content);
    // No reply that could be read: the service may hold the prompt.
    if (reply.isEmpty())
        return rowdialog::followUnreadRow(row, m_unsure);
    const auto texts = itemrules::ReplyTexts::standard(row.failed, {})
                           .with(QStringLiteral("210"), QStringLiteral("内容重复！"));
    if (!replyOk(reply, texts))
        return false;
    // Read first: showSavedRow() looks for the row in the refreshed gJsonPrompt.
    FormMain->loadGridPrompt();
    rowdialog::showSavedRow(row.grid, FormMain->gJsonPrompt, row.rowOf, row.isIt);
    return true;
}
