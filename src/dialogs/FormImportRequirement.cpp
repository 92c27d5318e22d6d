/*
 * Copies requirement folders and documents of the parent project into the open one, one tree node
 * at a time. The tree is filled first; then each folder node yields the id of its new folder, and
 * each document node is read, created under its folder and given its content. The steps share the
 * ids recorded for created folders, so a folder has to be handled before what lies inside it. When
 * a create reply can't be read, the outcome comes from looking for the entry in the stored folder
 * list, and the run stops if even that can't tell.
 */
#include "dialogs/FormImportRequirement.h"

#include "controls/ProjectTree.h"
#include "controls/UnitCheckTreeview.h"
#include "dialogs/ImportFollow.h"
#include "dialogs/ItemRules.h"
#include "dialogs/WriteFollow.h"
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"
#include "service/UnitHttp.h"

#include <QTreeWidgetItem>

namespace {
const QString kSaveFailed = QStringLiteral("保存失败！");
const QString kCreateFailed = QStringLiteral("建需求失败");
} // namespace

TFormImportRequirement::TFormImportRequirement(QWidget* parent)
    : ImportFrame(parent, QStringLiteral("导入需求"), true)
{
    setObjectName(QStringLiteral("TFormImportRequirement"));
}

bool TFormImportRequirement::loadNodes()
{
    // The list is dereferenced just below, so an ok reply without a list counts as a failure too.
    if (FormHttp->RequirementFolderListImport(parentProjectId()) != kReplyOk
        || !workspace().gJsonRequirementFolderImport)
        return false;
    treebuild::buildRequirementTree(
        *treeview, *workspace().gJsonRequirementFolderImport, QString(), treebuild::NodeIds::Whole);
    return true;
}

// Levels count from 0, so 6 is the seventh. A document at level 9 has its owner at level 8; the
// loop climbs 8, 7, 6 and the document goes into the level 6 folder. A node at level 7 already has
// a level 6 owner and climbs nothing.
int TFormImportRequirement::parentFolderId(QTreeWidgetItem* node) const
{
    QTreeWidgetItem* owner = node->parent();
    if (!owner)
        return 0;
    while (owner && TProjectTree::nodeLevel(owner) > kDeepestLevel)
        owner = owner->parent();
    // An owner without a recorded id gives 0, the same value as the root.
    return createdId(owner).value_or(0);
}

std::optional<int> TFormImportRequirement::containerStep(QTreeWidgetItem* node)
{
    const QString name = node->text(0);
    const int parentId = parentFolderId(node);
    // Name and parent id must both match, since the same folder name may occur under another
    // parent.
    const auto find = [&] {
        const auto* folder = writefollow::findByText(itemrules::dataOf(FormMain->gJsonRequirementFolder),
            "requirementfoldername", name, true, "pareantid", parentId);
        return folder ? std::optional(TFormMain::StoredNode {
                            true, writefollow::idOf(*folder, "requirementfolderid"), parentId })
                      : std::nullopt;
    };
    const importfollow::Create create(treerules::TreeKind::Requirement, find);
    const QString code = FormHttp->RequirementFolderNew(QString::number(parentId), name);
    const auto follow = create.after(code);
    // An entry found in the list settles the matter whatever the reply code was, and its own id is
    // used.
    if (follow.seen == importfollow::Seen::Stored)
        return follow.id;
    if (follow.seen == importfollow::Seen::Unread) {
        stopRun();
        return std::nullopt;
    }
    // Here the id comes from the workspace, as no list entry supplied one.
    if (code == kReplyOk)
        return workspace().newRequirementFolderId;
    Dialogs::message(name
        + (code == QLatin1String("211") ? QStringLiteral(": 名称重复！") : QStringLiteral(": 建文件夹失败")));
    // No id is returned for this folder, but unlike the unread case the run is not stopped.
    return std::nullopt;
}

void TFormImportRequirement::itemStep(QTreeWidgetItem* node)
{
    const nlohmann::ordered_json* document
        = FormHttp->RequirementInfoImport(parentProjectId(), nodeId(node)) == kReplyOk
        ? lastRow(workspace().gJsonRequirementImport)
        : nullptr;
    if (!document) {
        Dialogs::message(kCreateFailed);
        return;
    }
    const QString name = jsonDecoded(*document, "requirementname");
    const QString content = jsonText(*document, "content");
    const int folderId = parentFolderId(node);
    // Only the documents of the target folder are searched; one of the same name elsewhere is not
    // the one just created.
    const auto find = [&] {
        auto* folder = itemrules::findById(
            itemrules::dataOf(FormMain->gJsonRequirementFolder), "requirementfolderid", folderId);
        const auto* d
            = writefollow::findByText(itemrules::arrayOf(folder, "requirements"), "requirementname", name, true);
        return d ? std::optional(TFormMain::StoredNode { false, writefollow::idOf(*d, "requirementid"), folderId })
                 : std::nullopt;
    };
    const importfollow::Create create(treerules::TreeKind::Requirement, find);
    const QString code = FormHttp->RequirementNew(QString::number(folderId), QString(), name, QString());
    const auto follow = create.after(code);
    if (follow.seen == importfollow::Seen::Unread) {
        stopRun();
        return;
    }
    if (follow.seen != importfollow::Seen::Stored && code != kReplyOk) {
        if (code == QLatin1String("211"))
            Dialogs::message(name + QStringLiteral(": 名称重复！"));
        else if (code == QLatin1String("999"))
            Dialogs::message(QStringLiteral("读写数据库错误！"));
        else
            Dialogs::message(kCreateFailed);
        return;
    }
    // A document without content is complete once created. Otherwise the id follows the same
    // choice as for folders: from the list entry if one was found, else from the workspace.
    if (!content.isEmpty())
        copyContent(content,
            QString::number(follow.seen == importfollow::Seen::Stored ? follow.id : workspace().newRequirementId));
}

// The content travels through a local temporary file to a newly named object. The record is
// written last, so it names the object only after its upload succeeded; failing earlier leaves the
// new document in place without this content.
void TFormImportRequirement::copyContent(const QString& content, const QString& newRequirementId)
{
    const QString file = FormMain->getNewTempFileName();
    // A failed download leaves nothing worth uploading.
    if (!FormMain->downLoadFile(content, file)) {
        Dialogs::warning(kSaveFailed);
        return;
    }
    const QString object = FormMain->getNewCloudFileName();
    if (!FormMain->upLoadFile(file, object)) {
        Dialogs::warning(kSaveFailed);
        return;
    }
    const QString code = FormHttp->RequirementUpdateContent(newRequirementId, object);
    // No reply that could be read: the new requirement read again tells
    // whether its document was recorded; a failed read has told itself.
    if (code.isEmpty()
        && FormMain->contentAfterUnreadWrite(true, QString(), newRequirementId, QString(), object)
            != TFormMain::WriteSeen::Absent)
        return;
    // An empty code gets this far only when the content was seen to be absent, and ends in the
    // general warning.
    if (code == QLatin1String("212"))
        Dialogs::message(QStringLiteral("对象不存在！"));
    else if (code != kReplyOk)
        Dialogs::warning(kSaveFailed);
}
