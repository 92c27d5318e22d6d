#include "dialogs/FormNewDatabase.h"

#include "controls/ProjectTree.h"
#include "dialogs/DatabaseDialogRules.h"
#include "dialogs/WriteFollow.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace databasedialogs;

namespace {

// The selected node when it is a database (a top-level node); else null.
QTreeWidgetItem* selectedDatabase()
{
    QTreeWidgetItem* node = treeSelectedNode(*FormMain->TreeViewDb);
    return node && !node->parent() ? node : nullptr;
}

} // namespace

TFormNewDatabase::TFormNewDatabase(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("数据库"), QStringLiteral("db"))
{
    setObjectName(QStringLiteral("TFormNewDatabase"));
    EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
    memoDesc = addField(QStringLiteral("说明："), new QPlainTextEdit, "memoDesc");
    setClientSize(370, 229);
    setFirstInput(EditName);
}

void TFormNewDatabase::showEvent(QShowEvent* event)
{
    ItemDialog::showEvent(event);
    // Editing needs a database node: a table's id sent as a database id would
    // rename another database.
    if (isEdit() && !selectedDatabase())
        ButtonOk->setEnabled(false);
}

void TFormNewDatabase::loadData()
{
    QTreeWidgetItem* node = treeSelectedNode(*FormMain->TreeViewDb);
    if (!FormMain->gJsonDb || !node)
        return;
    current_databaseid = TProjectTree::nodeData(node);
    const auto* db
        = itemrules::findById(itemrules::dataOf(FormMain->gJsonDb), "databaseid", current_databaseid);
    if (!db)
        return;
    m_loaded = true;
    EditName->setText(jsonDecoded(*db, "databasename"));
    memoDesc->setPlainText(itemrules::memoShown(jsonDecoded(*db, "descs"), itemrules::MemoLines::Between));
}

bool TFormNewDatabase::canSave() const
{
    // An edit writes back only an item it found in the held list: fields
    // left empty would overwrite what is stored.
    return isNew() || m_loaded;
}

bool TFormNewDatabase::save()
{
    const QString name = EditName->text();
    if (name.isEmpty())
        return refuse(EditName, QStringLiteral("请输入名称！"));
    const QString descs = memoText(*memoDesc);
    // The database the save sends, as the list just read holds it: every
    // member sent, so an edit of the description alone is seen too.
    const auto stored = [&]() -> std::optional<TFormMain::StoredNode> {
        auto* dbs = itemrules::dataOf(FormMain->gJsonDb);
        const auto* db = isNew() ? writefollow::findByText(dbs, "databasename", name, true)
                                 : itemrules::findById(dbs, "databaseid", current_databaseid);
        if (!db || jsonDecoded(*db, "databasename") != name || jsonDecoded(*db, "descs") != descs)
            return std::nullopt;
        return TFormMain::StoredNode { true, writefollow::idOf(*db, "databaseid"), 0 };
    };
    if (const auto done = writefollow::beforeSend(treerules::TreeKind::Db, 0, stored))
        return *done;
    const QString code = isNew()
        ? FormHttp->DatabaseNew(QString(), name, descs)
        : FormHttp->DatabaseUpdate(QString::number(current_databaseid), QString(), name, descs);
    if (const auto done = writefollow::afterUnread(code, treerules::TreeKind::Db, 0, stored))
        return *done;
    if (!replyOk(code, itemrules::ReplyTexts::standard(QStringLiteral("建数据库失败"), { "211" }))) {
        if (code == QLatin1String("211"))
            EditName->setFocus();
        return false;
    }

    const TFormFunction& f = *FormFunction;
    TProjectTree* tree = FormMain->TreeViewDb;
    if (isNew()) {
        auto* dbs = itemrules::dataOf(FormMain->gJsonDb);
        if (!dbs) {
            // No list is held: the tree shows what a read holds.
            writefollow::showStored(treerules::TreeKind::Db, 0, { true, FormMain->newDatabaseId, 0 });
            return true;
        }
        tree->setSelected(tree->addNode(nullptr, name, 0, FormMain->newDatabaseId));
        dbs->push_back(
            databaseElement(FormMain->newDatabaseId, f.encodeChineseStr(name), f.encodeChineseStr(descs)));
    } else {
        if (QTreeWidgetItem* node = treeSelectedNode(*tree))
            node->setText(0, name);
        if (auto* db
            = itemrules::findById(itemrules::dataOf(FormMain->gJsonDb), "databaseid", current_databaseid)) {
            (*db)["databasecode"] = "";
            (*db)["databasename"] = f.encodeChineseStr(name).toStdString();
            (*db)["descs"] = f.encodeChineseStr(descs).toStdString();
        }
    }
    FormMain->showTreeSelection(treerules::TreeKind::Db);
    return true;
}
