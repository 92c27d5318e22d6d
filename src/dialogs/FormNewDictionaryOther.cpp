#include "dialogs/FormNewDictionaryOther.h"

#include "dialogs/FrameSupport.h"
#include "dialogs/ItemRules.h"
#include "dialogs/SimpleListRules.h"
#include "dialogs/StoredPageRow.h"
#include "mainwindow/main.h"
#include "service/UnitHttp.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormNewDictionaryOther::TFormNewDictionaryOther(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("动态字典数据"), QStringLiteral("dictionary"))
{
    setObjectName(QStringLiteral("TFormNewDictionaryOther"));
    EditTablecode = addField(QStringLiteral("表代码："), new QLineEdit, "EditTablecode");
    EditTableid = addField(QStringLiteral("表id："), new QLineEdit, "EditTableid");
    EditTablename = addField(QStringLiteral("表name："), new QLineEdit, "EditTablename");
    EditTablewhere = addField(QStringLiteral("表where："), new QLineEdit, "EditTablewhere");
    MemoDesc = addField(QStringLiteral("说明："), new QPlainTextEdit, "MemoDesc");
    EditTablecode->setMinimumWidth(320);
    MemoDesc->setFixedHeight(90);
    setFirstInput(EditTablecode);
}

void TFormNewDictionaryOther::loadData()
{
    const gridpages::StoredRow row = pagerows::storedRow(*FormMain, FormMain->gridDataDictionary, 3);
    // A dynamic dictionary read with no definition yet takes its first one.
    if (row.state == gridpages::StoredRow::State::missing && row.rows == 0
        && FormMain->shownDictionaryId(3) != 0) {
        m_loaded = true;
        return;
    }
    if (row.state != gridpages::StoredRow::State::found) {
        rowdialog::tellNothingStored(row);
        return;
    }
    m_loaded = true;
    const QStringList& cells = row.cells;
    EditTablecode->setText(cells.value(1));
    EditTableid->setText(cells.value(2));
    // The page shows the name field decoded already.
    EditTablename->setText(cells.value(3));
    EditTablewhere->setText(cells.value(4));
    MemoDesc->setPlainText(itemrules::memoShown(cells.value(5), itemrules::MemoLines::EachEnded));
}

void TFormNewDictionaryOther::showEvent(QShowEvent* event)
{
    ItemDialog::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        framesupport::centreOnParent(*this);
    }
}

bool TFormNewDictionaryOther::canSave() const
{
    // A definition belongs to a dynamic dictionary; a root or a static one has none.
    // It writes back only a definition it found as stored (or the first).
    return FormMain && FormMain->shownDictionaryId(3) != 0 && (isNew() || m_loaded);
}

bool TFormNewDictionaryOther::save()
{
    if (EditTablecode->text().isEmpty())
        return refuse(EditTablecode, QStringLiteral("请输入表代码！"));
    if (EditTableid->text().isEmpty())
        return refuse(EditTableid, QStringLiteral("请输入表id！"));
    if (EditTablename->text().isEmpty())
        return refuse(EditTablename, QStringLiteral("请输入表name！"));
    const QStringList sent { EditTablecode->text(), EditTableid->text(), EditTablename->text(),
        EditTablewhere->text(), memoText(*MemoDesc, itemrules::MemoLines::EachEnded) };
    // The definition written takes the place of the one the dictionary had.
    const rowdialog::RowSave row { &TFormMain::loadGridDataDictionaryOther,
        &TFormMain::gJsonDataDictionaryValueOther, FormMain->gridDataDictionary,
        gridpages::dictionaryOtherRow, [&](const QStringList& cells) { return cells.value(1) == sent[0]; },
        sent, QStringLiteral("建字典值失败") };
    if (const auto over = rowdialog::beforeResend(row, m_unsure))
        return *over;
    const QString reply = FormHttp->DataDictionaryValueNewOther(
        QString::number(FormMain->shownDictionaryId(3)), sent[0], sent[1], sent[2], sent[3], sent[4]);
    // No reply that could be read: the service may hold the definition.
    if (reply.isEmpty())
        return rowdialog::followUnreadRow(row, m_unsure);
    if (!replyOk(reply, itemrules::ReplyTexts::standard(row.failed, { "210" })))
        return false;
    FormMain->loadGridDataDictionaryOther();
    rowdialog::showSavedRow(row.grid, FormMain->gJsonDataDictionaryValueOther, row.rowOf, row.isIt);
    return true;
}
