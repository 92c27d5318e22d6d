/*
 * Creates or renames a folder of the interface tree, then brings the tree and the held folder list
 * into line with the service. Saving fixes the ids it needs, checks whether the wanted state is
 * already stored, sends the request and checks again if the reply can't be read. One lookup serves
 * both checks. After success a rename edits the node and its list element in place, while a new
 * folder is added to both.
 */
#include "dialogs/FormInterfacesFolder.h"

#include "controls/ProjectTree.h"
#include "dialogs/InterfaceDialogRules.h"
#include "dialogs/InterfaceTree.h"
#include "dialogs/WriteFollow.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QLineEdit>
#include <QPushButton>

using namespace interfacetree;

namespace {

// The selected node when it is a folder; else null.
QTreeWidgetItem* selectedFolder()
{
    QTreeWidgetItem* node = selectedNode();
    return node && isFolder(node) ? node : nullptr;
}

} // namespace

TFormInterfacesFolder::TFormInterfacesFolder(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("文件夹"), QStringLiteral("interface"))
{
    setObjectName(QStringLiteral("TFormInterfacesFolder"));
    EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
    EditName->setMinimumWidth(320);
    setFirstInput(EditName);
}

// A new top-level folder is the one mode that needs no selection; the other two leave the OK
// button disabled without a selected folder.
void TFormInterfacesFolder::showEvent(QShowEvent* event)
{
    ItemDialog::showEvent(event);
    // A rename needs a folder node: an interface's id sent as a folder id
    // renames the folder that has that id. A sub-folder needs its parent.
    if ((!isNew() && !selectedFolder()) || (isNew() && sSubSign == QLatin1String("sub") && !selectedFolder()))
        ButtonOk->setEnabled(false);
}

void TFormInterfacesFolder::loadData()
{
    const QTreeWidgetItem* node = selectedFolder();
    // Without a folder or its list element the field is left as it is.
    if (const auto* folder = node ? folderElement(TProjectTree::nodeData(node)) : nullptr)
        EditName->setText(jsonDecoded(*folder, "foldername"));
}

bool TFormInterfacesFolder::save()
{
    const QString name = EditName->text();
    if (name.isEmpty())
        return refuse(EditName, QStringLiteral("请输入名称！"));
    QTreeWidgetItem* node = selectedFolder();
    QTreeWidgetItem* parentNode = isNew() && sSubSign == QLatin1String("sub") ? node : nullptr;
    if (!isNew() && !node)
        return false;
    // The ids are copied out as plain numbers because the node pointers may not outlive a new read
    // of the tree. Parent id 0 stands for the top level.
    const int parentId = parentNode ? TProjectTree::nodeData(parentNode) : 0;
    const int folderId = node ? TProjectTree::nodeData(node) : 0;
    // Tells whether the service's list already shows the wanted result. A new folder is looked up
    // by name under its parent, a rename by folder id. Example: renaming folder 5 from A to B
    // finds folder 5 either way, but counts as stored only once its name reads B.
    const auto stored = [&]() -> std::optional<TFormMain::StoredNode> {
        auto* folders = itemrules::dataOf(FormMain->gJsonInterfacesFolder);
        const auto* folder = isNew()
            ? writefollow::findByText(folders, "foldername", name, true, "pareantid", parentId)
            : itemrules::findById(folders, "folderid", folderId);
        if (!folder || jsonDecoded(*folder, "foldername") != name)
            return std::nullopt;
        // A rename doesn't move the folder, so it passes -1 in place of a parent id.
        return TFormMain::StoredNode { true, writefollow::idOf(*folder, "folderid"),
            isNew() ? parentId : -1 };
    };
    // A value here ends the save with that result and nothing is sent.
    if (const auto done = writefollow::beforeSend(treerules::TreeKind::Interface, 0, stored))
        return *done;
    // The tree may have been read again: the nodes as they now are.
    node = selectedFolder();
    parentNode = isNew() && sSubSign == QLatin1String("sub") ? node : nullptr;
    if (!isNew() && !node)
        return false;
    const QString reply = isNew() ? FormHttp->InterfacesFolderNew(QString::number(parentId), name)
                                  : FormHttp->InterfacesFolderUpdate(QString::number(folderId), name);
    // Uses the same lookup as before sending; without a result the reply code is judged below.
    if (const auto done = writefollow::afterUnread(reply, treerules::TreeKind::Interface, 0, stored))
        return *done;
    if (!replyOk(reply, itemrules::ReplyTexts::standard(QStringLiteral("建文件夹失败"), { "211" }))) {
        // A refused name is the user's to change, so the cursor goes back to it and the dialog
        // stays open.
        if (reply == QLatin1String("211"))
            EditName->setFocus();
        return false;
    }
    const TFormFunction& f = *FormFunction;
    // The name is put into the list encoded because loadData decodes it; plain text there would be
    // decoded when the dialog next opens.
    if (!isNew()) {
        node->setText(0, name);
        if (auto* folder = folderElement(TProjectTree::nodeData(node)))
            (*folder)["foldername"] = f.encodeChineseStr(name).toStdString();
        return true;
    }
    TProjectTree* tree = FormMain->TreeViewInterface;
    auto* data = itemrules::dataOf(FormMain->gJsonInterfacesFolder);
    if (!data) {
        // No list is held (its read was refused): the tree shows what a read
        // holds, so the tree and the list the page works from stay one.
        writefollow::showStored(treerules::TreeKind::Interface, 0, { true, FormMain->newFolderId, parentId });
        return true;
    }
    // The node and the list element carry the same new id and parent. If one were added without
    // the other, a later rename could not find its element.
    tree->setSelected(tree->addNode(parentNode, name, 0, FormMain->newFolderId));
    data->push_back(
        interfacedialogs::folderElement(QString::number(FormMain->newFolderId), QString::number(parentId),
            f.encodeChineseStr(name), interfacedialogs::folderTimeText(), FormMain->gUserId));
    FormMain->showTreeSelection(treerules::TreeKind::Interface);
    return true;
}
