/*
 * Copies databases of a parent project, with their tables and fields, into the current project.
 * loadNodes fills the tree, containerStep creates a database and returns its new id, and itemStep
 * needs that id to create a table and then its fields, so a database has to exist before its
 * tables. Each database or table create is wrapped by an importfollow::Create, made before the
 * request and given the reply afterwards; what it saw stored outranks the reply code.
 */
#include "dialogs/FormImportDatabase.h"

#include "controls/UnitCheckTreeview.h"
#include "dialogs/ImportFollow.h"
#include "dialogs/ImportRows.h"
#include "dialogs/WriteFollow.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/TreeBuilders.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

#include <QTreeWidgetItem>

namespace {
const QString kTableFailed = QStringLiteral("建表失败");
const QString kFieldsFailed = QStringLiteral("建字段失败");
const QString kDbError = QStringLiteral("读写数据库错误！");
} // namespace

TFormImportDatabase::TFormImportDatabase(QWidget* parent)
    : ImportFrame(parent, QStringLiteral("导入数据库"), false)
{
    setObjectName(QStringLiteral("TFormImportDatabase"));
}

// A refused reply or a missing list returns false before the tree is touched.
bool TFormImportDatabase::loadNodes()
{
    if (FormHttp->DatabaseListImport(parentProjectId()) != kReplyOk || !workspace().gJsonDbImport)
        return false;
    treebuild::buildDbTree(
        *treeview, *workspace().gJsonDbImport, QStringLiteral("codename"), treebuild::NodeIds::Whole);
    return true;
}

std::optional<int> TFormImportDatabase::containerStep(QTreeWidgetItem* node)
{
    const QString name = node->text(0);
    const auto find = [&] {
        const auto* db = writefollow::findByText(itemrules::dataOf(FormMain->gJsonDb), "databasename", name, true);
        return db ? std::optional(TFormMain::StoredNode { true, writefollow::idOf(*db, "databaseid"), 0 })
                  : std::nullopt;
    };
    const importfollow::Create create(treerules::TreeKind::Db, find);
    const QString code = FormHttp->DatabaseNew(QString(), name, QString());
    const auto follow = create.after(code);
    // A database found stored counts as created whatever the reply code says, and its id comes
    // from the lookup. newDatabaseId is read further down, only for an accepted reply.
    if (follow.seen == importfollow::Seen::Stored)
        return follow.id;
    // Whether the database was stored cannot be told here, so the run ends instead of going on to
    // tables that may have no database.
    if (follow.seen == importfollow::Seen::Unread) {
        stopRun();
        return std::nullopt;
    }
    if (code == kReplyOk)
        return workspace().newDatabaseId;
    if (code == QLatin1String("211"))
        Dialogs::message(node->text(0) + QStringLiteral(": 数据库名称重复！"));
    else
        Dialogs::message(QStringLiteral("建数据库失败"));
    return std::nullopt;
}

void TFormImportDatabase::itemStep(QTreeWidgetItem* node)
{
    // A table whose database has no created id is passed over without a message.
    const auto databaseId = createdId(node->parent());
    if (!databaseId)
        return;
    const QString tableId = nodeId(node);
    // Without the table's own values nothing is created from another's.
    const nlohmann::ordered_json* table = FormHttp->TableListImport(parentProjectId(), tableId) == kReplyOk
        ? lastRow(workspace().gJsonTableImport)
        : nullptr;
    if (!table) {
        Dialogs::message(kTableFailed);
        return;
    }
    const QString tablecode = jsonText(*table, "tablecode");
    const QString tablename = jsonDecoded(*table, "tablename");
    // Only the tables of the target database are searched: a table T1 in database 5 does not count
    // when this one goes into database 8.
    const auto find = [&] {
        auto* tables = itemrules::arrayOf(
            itemrules::findById(itemrules::dataOf(FormMain->gJsonDb), "databaseid", *databaseId), "tables");
        const auto* stored = writefollow::findByText(tables, "tablecode", tablecode, false);
        return stored ? std::optional(TFormMain::StoredNode { false, writefollow::idOf(*stored, "tableid"), *databaseId })
                      : std::nullopt;
    };
    const importfollow::Create create(treerules::TreeKind::Db, find);
    const QString code = FormHttp->TableNew(QString::number(*databaseId), tablecode, tablename,
        jsonDecoded(*table, "maintable"), jsonDecoded(*table, "descs"));
    const auto follow = create.after(code);
    if (follow.seen == importfollow::Seen::Unread) {
        stopRun();
        return;
    }
    // Failure needs both conditions: not found stored, and a reply other than kReplyOk. With seen
    // at Stored, even an empty reply goes on to the fields.
    if (follow.seen != importfollow::Seen::Stored && code != kReplyOk) {
        if (code == QLatin1String("210"))
            Dialogs::message(QStringLiteral("表：") + tablename + QStringLiteral(", ") + tablecode
                + QStringLiteral("代码重复！"));
        else if (code == QLatin1String("999"))
            Dialogs::message(kDbError);
        else
            Dialogs::message(kTableFailed);
        return;
    }
    // newTableId counts only after an accepted reply. If the lookup found the table as 57, the
    // fields go to "57" whatever newTableId holds.
    const QString newTableId
        = QString::number(follow.seen == importfollow::Seen::Stored ? follow.id : workspace().newTableId);
    // The table has been created by now and stays, without fields, when the parent's fields cannot
    // be read.
    if (FormHttp->FieldsListImport(parentProjectId(), tableId) != kReplyOk
        || !workspace().gJsonFieldsImport) {
        Dialogs::message(kFieldsFailed);
        return;
    }
    const QString sent = FormHttp->FieldsNewMuti(
        newTableId, insertList(workspace().gJsonFieldsImport, importrows::fieldRow));
    if (sent.isEmpty()) {
        // No reply that could be read: the new table's fields tell whether
        // they were stored.
        loadfailure::Watch watch;
        // A local target receives the fields, so this check leaves the workspace's own field list
        // alone.
        FieldValueTargets read;
        const auto* stored = FormHttp->FieldsList2(newTableId, read) == kReplyOk ? rowsOf(read.gJsonFields) : nullptr;
        if (!stored) {
            watch.tell();
            stopRun(false);
        } else if (!importfollow::holdsSent(rowsOf(workspace().gJsonFieldsImport), *stored, "code")) {
            Dialogs::message(kFieldsFailed);
        }
        return;
    }
    if (sent == QLatin1String("999"))
        Dialogs::message(kDbError);
    else if (sent != kReplyOk)
        Dialogs::message(kFieldsFailed);
}
