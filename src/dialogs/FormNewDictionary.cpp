/*
 * Loads one dictionary entry from the grid's current row, or takes a new one, and writes it to the
 * dictionary the page shows. One RowSave in save describes the write for the check before a resend
 * and for the follow-up of a lost reply, and its row functions also find the saved row at the end.
 * The m_unsure flag carries a doubtful outcome from one press of the save button to the next.
 */
#include "dialogs/FormNewDictionary.h"

#include "dialogs/SimpleListRules.h"
#include "dialogs/StoredPageRow.h"
#include "mainwindow/main.h"
#include "service/UnitHttp.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormNewDictionary::TFormNewDictionary(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("字典数据"), QStringLiteral("dictionary"))
{
    setObjectName(QStringLiteral("TFormNewDictionary"));
    EditCode = addField(QStringLiteral("代码："), new QLineEdit, "EditCode");
    EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
    MemoDesc = addField(QStringLiteral("说明："), new QPlainTextEdit, "MemoDesc");
    EditCode->setMinimumWidth(300);
    MemoDesc->setFixedHeight(90);
    setFirstInput(EditCode);
}

void TFormNewDictionary::loadData()
{
    const auto cells = rowdialog::storedCells(FormMain->gridDataDictionary, 2);
    // Without stored cells m_loaded stays false, so an edit with empty fields cannot be saved over
    // the entry.
    if (!cells)
        return;
    m_loaded = true;
    current_dataDictionaryValueId = cells->value(0).toInt();
    EditCode->setText(cells->value(1));
    EditName->setText(cells->value(2));
    MemoDesc->setPlainText(itemrules::memoShown(cells->value(3), itemrules::MemoLines::EachEnded));
}

bool TFormNewDictionary::canSave() const
{
    // Entries belong to a static dictionary; a root or a dynamic one has none.
    // An edit writes back only an entry it found as stored.
    return FormMain && FormMain->shownDictionaryId(2) != 0 && (isNew() || m_loaded);
}

bool TFormNewDictionary::save()
{
    const QString code = EditCode->text();
    const QString name = EditName->text();
    if (!codeAndNameOk(EditCode, EditName))
        return false;
    // The memo is read with the same line rule that loadData shows it with, so an untouched
    // description is not changed by the line ends alone.
    const QString descs = memoText(*MemoDesc, itemrules::MemoLines::EachEnded);
    const QString dictionary = QString::number(FormMain->shownDictionaryId(2));
    const rowdialog::RowSave row { &TFormMain::loadGridDataDictionary, &TFormMain::gJsonDataDictionaryValue,
        FormMain->gridDataDictionary, gridpages::dictionaryValueRow,
        rowdialog::rowOfSave(isNew(), code, current_dataDictionaryValueId), { code, name, descs },
        QStringLiteral("建字典值失败") };
    // A value here ends the save before a second request could go out for an entry that an earlier
    // attempt may have stored.
    if (const auto over = rowdialog::beforeResend(row, m_unsure))
        return *over;
    const QString reply = isNew() ? FormHttp->DataDictionaryValueNew(dictionary, code, name, descs)
                                  : FormHttp->DataDictionaryValueUpdate(dictionary,
                                      QString::number(current_dataDictionaryValueId), code, name, descs);
    // No reply that could be read: the service may hold the value.
    if (reply.isEmpty())
        return rowdialog::followUnreadRow(row, m_unsure);
    if (!replyOk(reply, itemrules::ReplyTexts::standard(row.failed, { "210" })))
        return false;
    // The page is read again first, because showSavedRow looks for the entry in the list this read
    // fills.
    FormMain->loadGridDataDictionary();
    rowdialog::showSavedRow(row.grid, FormMain->gJsonDataDictionaryValue, row.rowOf, row.isIt);
    return true;
}
