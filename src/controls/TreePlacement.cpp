/*
 * Judges a finished move from the tree as it now stands: the parent must match first, then the
 * target, if still a sibling, must be directly next to the node.
 */
#include "controls/TreePlacement.h"

#include "controls/ProjectTree.h"

#include <QTreeWidget>

namespace treeplacement {

namespace {

int indexOf(const QTreeWidgetItem* node)
{
    if (const QTreeWidgetItem* p = node->parent())
        return p->indexOfChild(const_cast<QTreeWidgetItem*>(node));
    const QTreeWidget* tree = node->treeWidget();
    return tree ? tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node)) : -1;
}

} // namespace

bool standsWhereDropped(const QTreeWidgetItem* moved, int parentId, const QTreeWidgetItem* target, Side side)
{
    if (!moved)
        return false;
    const QTreeWidgetItem* parent = moved->parent();
    if ((parent ? TProjectTree::nodeData(parent) : 0) != parentId)
        return false;
    if (side == Side::Into || !target || target == moved || target->parent() != parent
        || target->treeWidget() != moved->treeWidget())
        return true;
    const int at = indexOf(moved);
    // With the node at 2, Above needs the target at 3 and Below needs it at 1.
    return at >= 0 && indexOf(target) == at + (side == Side::Above ? 1 : -1);
}

} // namespace treeplacement
