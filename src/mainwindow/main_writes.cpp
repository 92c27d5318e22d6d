// Creates and edits whose reply could not be read: the tree is read again and
// the user is told what the service holds.
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeQueries.h"
#include "mainwindow/main.h"

using treerules::TreeKind;

TFormMain::WriteSeen TFormMain::followUnreadWrite(
    TreeKind kind, int notesRoot, const std::function<std::optional<StoredNode>()>& find)
{
    if (!readTreeAgain(kind, notesRoot))
        return WriteSeen::Unread;
    const std::optional<StoredNode> stored = find();
    if (!stored)
        return WriteSeen::Absent;
    TProjectTree* tree = treeOf(kind);
    const QTreeWidgetItem* root = kind == TreeKind::Notes ? treebuild::topNode(*tree, notesRoot) : nullptr;
    for (QTreeWidgetItem* node : tree->allNodes()) {
        if (TProjectTree::isContainer(node) != stored->container
            || TProjectTree::nodeData(node) != stored->id)
            continue;
        if (root && (node == root || treequery::topAncestor(node) != root))
            continue;
        // A container's parent 0 is the top level, or a notes root.
        if (stored->parentId >= 0) {
            const QTreeWidgetItem* parent = node->parent();
            const int parentId = parent && parent != root ? TProjectTree::nodeData(parent) : 0;
            if (parentId != stored->parentId)
                continue;
        }
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->setSelected(node);
        tree->scrollToItem(node);
        if (kind == TreeKind::Requirement || kind == TreeKind::Notes)
            followTreeMove(kind);
        else
            showTreeSelection(kind);
        return WriteSeen::Stored;
    }
    // Held but not shown: the list and the tree disagree, which a read
    // never leaves.
    return WriteSeen::Absent;
}

bool TFormMain::treeReadyForWrite(TreeKind kind)
{
    TProjectTree* tree = treeOf(kind);
    QTreeWidgetItem* selected = tree->Selected();
    const int root = kind == TreeKind::Notes && selected
        ? TProjectTree::nodeData(treequery::topAncestor(selected))
        : treerules::NotesProjectRoot;
    if (!treeUnsure(kind, root))
        return true;
    const bool container = TProjectTree::isContainer(selected);
    const int id = selected ? TProjectTree::nodeData(selected) : 0;
    if (!readTreeAgain(kind, root))
        return false;
    // The item the command starts from, still there: it goes on, on what the
    // tree now shows.
    const QTreeWidgetItem* now = tree->Selected();
    return !selected
        || (now && TProjectTree::isContainer(now) == container && TProjectTree::nodeData(now) == id);
}
