#include "dialogs/FormNewTable.h"

#include "controls/ProjectTree.h"
#include "dialogs/DatabaseDialogRules.h"
#include "dialogs/WriteFollow.h"
#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace databasedialogs;

namespace {

QTreeWidgetItem* dbTreeSelection()
{
    return treeSelectedNode(*FormMain->TreeViewDb);
}

// The selected node when it is a table (a database's child); else null.
QTreeWidgetItem* selectedTableNode()
{
    QTreeWidgetItem* node = dbTreeSelection();
    return node && node->parent() ? node : nullptr;
}

nlohmann::ordered_json* tableElementOf(QTreeWidgetItem* node)
{
    if (!node || !node->parent())
        return nullptr;
    auto* db = itemrules::findById(
        itemrules::dataOf(FormMain->gJsonDb), "databaseid", TProjectTree::nodeData(node->parent()));
    return itemrules::findById(itemrules::arrayOf(db, "tables"), "tableid", TProjectTree::nodeData(node));
}

} // namespace

TFormNewTable::TFormNewTable(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("数据表"), QStringLiteral("db"))
{
    setObjectName(QStringLiteral("TFormNewTable"));
    EditCode = addField(QStringLiteral("代码："), new QLineEdit, "EditCode");
    EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
    memoDesc = addField(QStringLiteral("说明："), new QPlainTextEdit, "memoDesc");
    setClientSize(548, 469);
    EditMaintable = addField(QStringLiteral("主表代码："), new QLineEdit, "EditMaintable");
    // Loaded and saved with the table, never shown: label and edit hidden.
    form()->setRowVisible(EditMaintable, false);
    setFirstInput(EditCode);
}

void TFormNewTable::showEvent(QShowEvent* event)
{
    ItemDialog::showEvent(event);
    // A new table needs a node to hang under; an edit needs a table node, not
    // a database whose id would be updated as a table.
    if ((isNew() && !dbTreeSelection()) || (!isNew() && !selectedTableNode()))
        ButtonOk->setEnabled(false);
}

void TFormNewTable::loadData()
{
    const auto* table = tableElementOf(dbTreeSelection());
    if (!table)
        return;
    m_loaded = true;
    EditCode->setText(jsonText(*table, "tablecode"));
    EditName->setText(jsonDecoded(*table, "tablename"));
    EditMaintable->setText(jsonText(*table, "maintable"));
    memoDesc->setPlainText(itemrules::memoShown(jsonDecoded(*table, "descs"), itemrules::MemoLines::Between));
}

bool TFormNewTable::canSave() const
{
    // An edit writes back only an item it found in the held list: fields
    // left empty would overwrite what is stored.
    return isNew() || m_loaded;
}

bool TFormNewTable::save()
{
    const QString code = EditCode->text();
    const QString name = EditName->text();
    bool nameFailed = false;
    if (const QString m = tableCheck(code, name, nameFailed); !m.isEmpty())
        return refuse(nameFailed ? EditName : EditCode, m);
    const QString maintable = EditMaintable->text();
    const QString descs = memoText(*memoDesc);
    QTreeWidgetItem* node = dbTreeSelection();
    const int databaseId = isNew() ? FormMain->getCurrentDatabaseId()
        : node && node->parent()   ? TProjectTree::nodeData(node->parent())
                                   : -1;
    const int tableId = FormMain->getSelectId(FormMain->TreeViewDb);
    // The table the save sends, as the list just read holds it with every
    // member sent: a new one by its code in its database, an edited one by
    // its id in whichever database it now lies.
    const auto stored = [&]() -> std::optional<TFormMain::StoredNode> {
        auto* dbs = itemrules::dataOf(FormMain->gJsonDb);
        const nlohmann::ordered_json* table = nullptr;
        int parent = databaseId;
        if (isNew()) {
            auto* tables = itemrules::arrayOf(itemrules::findById(dbs, "databaseid", databaseId), "tables");
            table = writefollow::findByText(tables, "tablecode", code, false);
        } else if (dbs && dbs->is_array()) {
            parent = -1;
            for (auto& db : *dbs)
                if (!table)
                    table = itemrules::findById(itemrules::arrayOf(&db, "tables"), "tableid", tableId);
        }
        if (!table || jsonText(*table, "tablecode") != code || jsonDecoded(*table, "tablename") != name
            || jsonText(*table, "maintable") != maintable || jsonDecoded(*table, "descs") != descs)
            return std::nullopt;
        return TFormMain::StoredNode { false, writefollow::idOf(*table, "tableid"), parent };
    };
    if (const auto done = writefollow::beforeSend(treerules::TreeKind::Db, 0, stored))
        return *done;
    // The tree may have been read again: the node as it now is.
    node = dbTreeSelection();
    const QString reply = isNew()
        ? FormHttp->TableNew(QString::number(databaseId), code, name, maintable, descs)
        : FormHttp->TableUpdate(QString::number(tableId), code, name, maintable, descs);
    if (const auto done = writefollow::afterUnread(reply, treerules::TreeKind::Db, 0, stored))
        return *done;
    if (!replyOk(reply, itemrules::ReplyTexts::standard(QStringLiteral("建表失败"), { "210", "999" })))
        return false;

    const TFormFunction& f = *FormFunction;
    const QString label = treerules::itemLabel(FormMain->gTreeDbShowSign, code, name);
    if (!isNew()) {
        if (node)
            node->setText(0, label);
        if (auto* table = tableElementOf(node)) {
            (*table)["tablecode"] = code.toStdString();
            (*table)["tablename"] = f.encodeChineseStr(name).toStdString();
            (*table)["maintable"] = maintable.toStdString();
            (*table)["descs"] = f.encodeChineseStr(descs).toStdString();
        }
        // The page's table panel shows the table as it is now stored.
        FormMain->showTreeSelection(treerules::TreeKind::Db);
        return true;
    }
    QTreeWidgetItem* parentNode
        = node && TProjectTree::isContainer(node) ? node : (node ? node->parent() : nullptr);
    TProjectTree* tree = FormMain->TreeViewDb;
    auto* db = parentNode ? itemrules::findById(
                   itemrules::dataOf(FormMain->gJsonDb), "databaseid", TProjectTree::nodeData(parentNode))
                          : nullptr;
    auto* tables = itemrules::arrayOf(db, "tables");
    if (!tables) {
        // The held list lacks the database: the tree shows what a read holds.
        writefollow::showStored(treerules::TreeKind::Db, 0, { false, FormMain->newTableId, databaseId });
        return true;
    }
    tree->setSelected(tree->addNode(parentNode, label, 1, FormMain->newTableId));
    tables->push_back(tableElement(FormMain->newTableId, code, f.encodeChineseStr(name), maintable,
        f.encodeChineseStr(descs), itemrules::nowText()));
    FormMain->showTreeSelection(treerules::TreeKind::Db);
    return true;
}
