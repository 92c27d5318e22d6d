/*
 * Copies interface folders, interfaces and their parameters from a parent project into the current
 * one. loadNodes builds the tree, containerStep creates a folder and returns its id, and itemStep
 * creates an interface in the folder made for its parent node, then sends its parameters in one
 * request. Folders can be nested, so parentFolderId serves both steps, and an outer folder has to
 * be created before what it holds. A failed parameter copy leaves the new interface in place.
 */
#include "dialogs/FormImportInterface.h"

#include "controls/UnitCheckTreeview.h"
#include "dialogs/ImportFollow.h"
#include "dialogs/ImportRows.h"
#include "dialogs/ItemRules.h"
#include "dialogs/WriteFollow.h"
#include "mainwindow/TreeBuilders.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

#include <QTreeWidgetItem>

namespace {
const QString kParamsFailed = QStringLiteral("建接口参数失败");
} // namespace

TFormImportInterface::TFormImportInterface(QWidget* parent)
    : ImportFrame(parent, QStringLiteral("导入接口"), false)
{
    setObjectName(QStringLiteral("TFormImportInterface"));
}

bool TFormImportInterface::loadNodes()
{
    // Both tests come before the tree is built, so a failed read returns false and leaves the tree
    // as it was.
    if (FormHttp->InterfacesFolderListImport(parentProjectId()) != kReplyOk
        || !workspace().gJsonInterfacesFolderImport)
        return false;
    treebuild::buildInterfaceTree(*treeview, *workspace().gJsonInterfacesFolderImport,
        QStringLiteral("codename"), true, treebuild::NodeIds::Whole);
    return true;
}

int TFormImportInterface::parentFolderId(QTreeWidgetItem* node) const
{
    // 0 is the parent id of a top-level node and also the fallback when the parent node has no
    // created id. Under a folder created as 12 the result is 12.
    return node->parent() ? createdId(node->parent()).value_or(0) : 0;
}

std::optional<int> TFormImportInterface::containerStep(QTreeWidgetItem* node)
{
    const QString name = node->text(0);
    const int parentId = parentFolderId(node);
    // The parent id is part of the match: a folder "Common" under 3 is not taken for a new
    // "Common" under 7.
    const auto find = [&] {
        const auto* folder = writefollow::findByText(
            itemrules::dataOf(FormMain->gJsonInterfacesFolder), "foldername", name, true, "pareantid", parentId);
        return folder ? std::optional(TFormMain::StoredNode { true, writefollow::idOf(*folder, "folderid"), parentId })
                      : std::nullopt;
    };
    const importfollow::Create create(treerules::TreeKind::Interface, find);
    const QString code = FormHttp->InterfacesFolderNew(QString::number(parentId), name);
    const auto follow = create.after(code);
    if (follow.seen == importfollow::Seen::Stored)
        return follow.id;
    // Without knowing whether the folder exists, neither an id nor a failure can be given, so the
    // run stops here.
    if (follow.seen == importfollow::Seen::Unread) {
        stopRun();
        return std::nullopt;
    }
    if (code == kReplyOk)
        return workspace().newFolderId;
    Dialogs::message(name
        + (code == QLatin1String("211") ? QStringLiteral(": 名称重复！") : QStringLiteral(": 建文件夹失败")));
    return std::nullopt;
}

void TFormImportInterface::itemStep(QTreeWidgetItem* node)
{
    const QString interfaceId = nodeId(node);
    // The row is taken only after an accepted reply, as the workspace may still hold the interface
    // read before. item points into that list, so its values have to be used before the list is
    // fetched again.
    const nlohmann::ordered_json* item
        = FormHttp->InterfacesListImport(parentProjectId(), interfaceId) == kReplyOk
        ? lastRow(workspace().gJsonInterfacesImport)
        : nullptr;
    if (!item) {
        Dialogs::message(node->text(0) + QStringLiteral(": 建接口失败"));
        return;
    }
    const QString interfacecode = jsonText(*item, "interfacecode");
    const QString interfacename = jsonDecoded(*item, "interfacename");
    const int folderId = parentFolderId(node);
    // The search stays inside the target folder, so an interface with the same code in another
    // folder is not mistaken for this one.
    const auto find = [&] {
        auto* folder = itemrules::findById(itemrules::dataOf(FormMain->gJsonInterfacesFolder), "folderid", folderId);
        const auto* e = writefollow::findByText(itemrules::arrayOf(folder, "interfaces"), "interfacecode",
            interfacecode, false);
        return e ? std::optional(TFormMain::StoredNode { false, writefollow::idOf(*e, "interfaceid"), folderId })
                 : std::nullopt;
    };
    const importfollow::Create create(treerules::TreeKind::Interface, find);
    const QString code = FormHttp->InterfacesNew(QString::number(folderId), interfacecode, interfacename,
        jsonDecoded(*item, "descs"), jsonText(*item, "interfactype"), jsonText(*item, "path"),
        jsonText(*item, "modelName"));
    const auto follow = create.after(code);
    if (follow.seen == importfollow::Seen::Unread) {
        stopRun();
        return;
    }
    // Being seen as stored overrides the reply code; only an interface that was neither seen nor
    // accepted is told as failed.
    if (follow.seen != importfollow::Seen::Stored && code != kReplyOk) {
        Dialogs::message(interfacecode + QStringLiteral(", ") + interfacename
            + (code == QLatin1String("210") ? QStringLiteral(": 代码重复！")
                                            : QStringLiteral(": 建接口失败")));
        return;
    }
    // The id found by the lookup comes first; newInterfaceId is used only when the reply was
    // kReplyOk.
    const QString newId
        = QString::number(follow.seen == importfollow::Seen::Stored ? follow.id : workspace().newInterfaceId);
    if (FormHttp->InterfacesDetailListAllImport(parentProjectId(), interfaceId) != kReplyOk
        || !workspace().gJsonInterfacesDetailAllImport) {
        Dialogs::message(kParamsFailed);
        return;
    }
    const QString sent = FormHttp->InterfacesDetailNewMutiAll(
        newId, insertList(workspace().gJsonInterfacesDetailAllImport, importrows::paramRow));
    if (sent.isEmpty()) {
        // No reply that could be read: the new interface's parameters tell
        // whether they were stored. The main window's cached list is kept.
        loadfailure::Watch watch;
        const JsonRef held = workspace().gJsonInterfacesDetailAll;
        const bool read = FormHttp->InterfacesDetailListAll(newId) == kReplyOk;
        // The check's result is taken out of the workspace and the held list put back in one step,
        // before any branch can leave. params keeps the rows that stored points to.
        const JsonRef params = std::exchange(workspace().gJsonInterfacesDetailAll, held);
        const auto* stored = read ? rowsOf(params) : nullptr;
        if (!stored) {
            watch.tell();
            // The parameters sent are compared with the stored ones by code. If they are all
            // there, the lost reply is treated as success and nothing is told.
            stopRun(false);
        } else if (!importfollow::holdsSent(rowsOf(workspace().gJsonInterfacesDetailAllImport), *stored, "code")) {
            Dialogs::message(kParamsFailed);
        }
        return;
    }
    if (sent == QLatin1String("999"))
        Dialogs::message(QStringLiteral("读写数据库错误！"));
    else if (sent != kReplyOk)
        Dialogs::message(kParamsFailed);
}
