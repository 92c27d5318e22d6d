/*
 * Creates an error code or edits the one in the grid's current row, then reads the grid again and
 * shows the saved row. An edit depends on loadData having found the row, which canSave checks
 * through m_loaded. In save the input checks come first, then the check for an earlier unsure
 * attempt, then the request.
 */
#include "dialogs/FormNewErrorCode.h"

#include "dialogs/SimpleListRules.h"
#include "dialogs/StoredPageRow.h"
#include "mainwindow/main.h"
#include "service/UnitHttp.h"

#include <QLineEdit>
#include <QPlainTextEdit>

TFormNewErrorCode::TFormNewErrorCode(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("错误码"), QStringLiteral("errorcode"))
{
    setObjectName(QStringLiteral("TFormNewErrorCode"));
    EditCode = addField(QStringLiteral("代码："), new QLineEdit, "EditCode");
    memoDesc = addField(QStringLiteral("说明："), new QPlainTextEdit, "memoDesc");
    EditCode->setMinimumWidth(300);
    memoDesc->setFixedHeight(90);
    setFirstInput(EditCode);
}

void TFormNewErrorCode::loadData()
{
    const auto cells = rowdialog::storedCells(FormMain->gridErrorCode);
    // Nothing is filled in and m_loaded stays false, which keeps an edit from being saved.
    if (!cells)
        return;
    m_loaded = true;
    current_errorCodeId = cells->value(0).toInt();
    EditCode->setText(cells->value(1));
    memoDesc->setPlainText(itemrules::memoShown(cells->value(2), itemrules::MemoLines::EachEnded));
}

bool TFormNewErrorCode::canSave() const
{
    // An edit writes back only an error code it found as stored.
    return isNew() || m_loaded;
}

bool TFormNewErrorCode::save()
{
    const QString code = EditCode->text();
    // codeCheck answers with the text to show; an empty text means the code is accepted.
    if (const QString m = itemrules::codeCheck(code); !m.isEmpty())
        return refuse(EditCode, m);
    const QString descs = memoText(*memoDesc, itemrules::MemoLines::EachEnded);
    // An error code needs a description, so an empty memo is refused before any request.
    if (descs.isEmpty())
        return refuse(memoDesc, QStringLiteral("请输入说明！"));
    const rowdialog::RowSave row { &TFormMain::loadGridErrorCode, &TFormMain::gJsonErrorCode,
        FormMain->gridErrorCode, gridpages::errorCodeRow,
        rowdialog::rowOfSave(isNew(), code, current_errorCodeId), { code, descs },
        QStringLiteral("建错误码失败") };
    // When this gives a value, the earlier attempt has decided the result and no request follows.
    if (const auto over = rowdialog::beforeResend(row, m_unsure))
        return *over;
    const QString reply = isNew()
        ? FormHttp->ErrorCodeNew(code, descs)
        : FormHttp->ErrorCodeUpdate(QString::number(current_errorCodeId), code, descs);
    // No reply that could be read: the service may hold the error code.
    if (reply.isEmpty())
        return rowdialog::followUnreadRow(row, m_unsure);
    if (!replyOk(reply, itemrules::ReplyTexts::standard(row.failed, { "210" })))
        return false;
    // The row is sought in the freshly read list, so this read has to come before showSavedRow.
    FormMain->loadGridErrorCode();
    rowdialog::showSavedRow(row.grid, FormMain->gJsonErrorCode, row.rowOf, row.isIt);
    return true;
}
