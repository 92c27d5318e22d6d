#include "dialogs/FormImportRequirement.h"

#include "controls/ProjectTree.h"
#include "controls/UnitCheckTreeview.h"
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
    if (FormHttp->RequirementFolderListImport(parentProjectId()) != kReplyOk
        || !workspace().gJsonRequirementFolderImport)
        return false;
    treebuild::buildRequirementTree(
        *treeview, *workspace().gJsonRequirementFolderImport, QString(), treebuild::NodeIds::Whole);
    return true;
}

int TFormImportRequirement::parentFolderId(QTreeWidgetItem* node) const
{
    QTreeWidgetItem* owner = node->parent();
    if (!owner)
        return 0;
    while (owner && TProjectTree::nodeLevel(owner) > kDeepestLevel)
        owner = owner->parent();
    return createdId(owner).value_or(0);
}

std::optional<int> TFormImportRequirement::containerStep(QTreeWidgetItem* node)
{
    const QString name = node->text(0);
    const QString code = FormHttp->RequirementFolderNew(QString::number(parentFolderId(node)), name);
    if (code == kReplyOk)
        return workspace().newRequirementFolderId;
    Dialogs::message(name
        + (code == QLatin1String("211") ? QStringLiteral(": 名称重复！") : QStringLiteral(": 建文件夹失败")));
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
    const QString code
        = FormHttp->RequirementNew(QString::number(parentFolderId(node)), QString(), name, QString());
    if (code != kReplyOk) {
        if (code == QLatin1String("211"))
            Dialogs::message(name + QStringLiteral(": 名称重复！"));
        else if (code == QLatin1String("999"))
            Dialogs::message(QStringLiteral("读写数据库错误！"));
        else
            Dialogs::message(kCreateFailed);
        return;
    }
    if (!content.isEmpty())
        copyContent(content, QString::number(workspace().newRequirementId));
}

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
    if (code == QLatin1String("212"))
        Dialogs::message(QStringLiteral("对象不存在！"));
    else if (code != kReplyOk)
        Dialogs::warning(kSaveFailed);
}
