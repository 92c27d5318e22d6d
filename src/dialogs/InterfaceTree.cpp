/*
 * Finds the selected or shown interface through the main window's tree, and its data through the
 * cached folder list. Functions that ask the main window give null or an empty string when there
 * is none.
 */
#include "dialogs/InterfaceTree.h"

#include "controls/ProjectTree.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/main.h"

namespace interfacetree {

QTreeWidgetItem* selectedNode()
{
    return FormMain ? treeSelectedNode(*FormMain->TreeViewInterface) : nullptr;
}

bool isFolder(const QTreeWidgetItem* node)
{
    return TProjectTree::isContainer(node);
}

QTreeWidgetItem* selectedInterface()
{
    QTreeWidgetItem* node = selectedNode();
    return node && !isFolder(node) ? node : nullptr;
}

QString selectedInterfaceId()
{
    const QTreeWidgetItem* node = selectedInterface();
    return node ? QString::number(TProjectTree::nodeData(node)) : QString();
}

QString shownInterfaceId()
{
    return FormMain ? FormMain->shownInterfaceId() : QString();
}

QString shownMockInterfaceId()
{
    return FormMain ? FormMain->shownMockInterfaceId() : QString();
}

// The pointer is not const and leads into the cached list, so a change through it alters the cache
// itself.
nlohmann::ordered_json* folderElement(int folderId)
{
    return FormMain
        ? itemrules::findById(itemrules::dataOf(FormMain->gJsonInterfacesFolder), "folderid", folderId)
        : nullptr;
}

nlohmann::ordered_json* interfaceElementOf(const QTreeWidgetItem* node)
{
    // Interfaces are stored inside their folder's element, so a node without a parent cannot be
    // looked up.
    if (!node || isFolder(node) || !node->parent())
        return nullptr;
    auto* folder = folderElement(TProjectTree::nodeData(node->parent()));
    return itemrules::findById(
        itemrules::arrayOf(folder, "interfaces"), "interfaceid", TProjectTree::nodeData(node));
}

} // namespace interfacetree
