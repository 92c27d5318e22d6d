// Creates and edits whose reply could not be read: the tree is read again and
// the user is told what the service holds.
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeQueries.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"

#include <QScopeGuard>
#include <utility>

using treerules::TreeKind;

namespace {

// The containers an item stands in, from its parent up to the top.
QString standingOf(const QTreeWidgetItem* node)
{
    QString place;
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        place += (TProjectTree::isContainer(p) ? QStringLiteral("c") : QStringLiteral("i"))
            + QString::number(TProjectTree::nodeData(p)) + QLatin1Char('/');
    return place;
}

} // namespace

TFormMain::WriteSeen TFormMain::followUnreadWrite(
    TreeKind kind, int notesRoot, const std::function<std::optional<StoredNode>()>& find)
{
    const bool hadSelection = treeOf(kind)->Selected() != nullptr;
    bool kept = false;
    if (!readTreeAgain(kind, notesRoot, &kept))
        return WriteSeen::Unread;
    // The item the open dialog started from is gone: a save sent again would
    // go where nothing is selected, so it is stopped until a new opening.
    if (hadSelection && !kept)
        m_dialogTargetGone = true;
    return showFound(kind, notesRoot, find);
}

TFormMain::WriteSeen TFormMain::followBeforeSend(
    TreeKind kind, int notesRoot, const std::function<std::optional<StoredNode>()>& find)
{
    if (m_dialogTargetGone) {
        Dialogs::message(QStringLiteral("对象不存在！"));
        return WriteSeen::Unread;
    }
    if (!treeUnsure(kind, notesRoot))
        return WriteSeen::Absent;
    // A save sent again from a dialog left open: the first may be stored,
    // and sending it again would be refused as a duplicate of an item the
    // tree does not show.
    const bool hadSelection = treeOf(kind)->Selected() != nullptr;
    bool kept = false;
    if (!readTreeAgain(kind, notesRoot, &kept))
        return WriteSeen::Unread;
    if (hadSelection && !kept) {
        m_dialogTargetGone = true;
        Dialogs::message(QStringLiteral("对象不存在！"));
        return WriteSeen::Unread;
    }
    return showFound(kind, notesRoot, find);
}

TFormMain::WriteSeen TFormMain::showFound(
    TreeKind kind, int notesRoot, const std::function<std::optional<StoredNode>()>& find)
{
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
        // Parent 0 is the top level; a notes root's data is the id its
        // folders name as their parent (the project's root's is 0).
        if (stored->parentId >= 0) {
            const QTreeWidgetItem* parent = node->parent();
            const int parentId = parent ? TProjectTree::nodeData(parent) : 0;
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
    // Stored under a container the read no longer holds (another user
    // deleted it meanwhile): what was typed has nowhere to be shown, and the
    // container is told gone.
    if (stored->parentId > 0 || (stored->parentId == 0 && kind == TreeKind::Notes)) {
        bool parentShown = false;
        for (QTreeWidgetItem* node : tree->allNodes())
            if (TProjectTree::isContainer(node) && TProjectTree::nodeData(node) == stored->parentId
                && (!root || treequery::topAncestor(node) == root))
                parentShown = true;
        if (!parentShown) {
            Dialogs::message(QStringLiteral("对象不存在！"));
            return WriteSeen::Unread;
        }
    }
    // Held but not shown: the list and the tree disagree, which a read
    // never leaves.
    return WriteSeen::Absent;
}

bool TFormMain::treeReadyForWrite(TreeKind kind, const QString& sign)
{
    // A dialog opened now starts from the item it is opened on.
    m_dialogTargetGone = false;
    TProjectTree* tree = treeOf(kind);
    QTreeWidgetItem* selected = tree->Selected();
    const int root = kind == TreeKind::Notes && selected
        ? TProjectTree::nodeData(treequery::topAncestor(selected))
        : treerules::NotesProjectRoot;
    if (!treeUnsure(kind, root))
        return true;
    const bool hadSelection = selected != nullptr;
    const QString placeBefore = selected ? standingOf(selected) : QString();
    bool kept = false;
    if (!readTreeAgain(kind, root, &kept))
        return false;
    // The item the command starts from, still there: it goes on, on what the
    // tree now shows; one gone is told, as a delete tells it.
    if (hadSelection && !kept) {
        Dialogs::message(QStringLiteral("对象不存在！"));
        return false;
    }
    // Moved by another user meanwhile: a new item would go into a container
    // the user did not point at, so the tree shows where it now stands and
    // the user chooses again. An edit or a baseline acts on the item itself,
    // wherever it now stands.
    if (QTreeWidgetItem* now = tree->Selected(); sign == QLatin1String("new") && hadSelection && now
        && standingOf(now) != placeBefore) {
        for (QTreeWidgetItem* p = now->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(now);
        Dialogs::message(treerules::kChangedBelow);
        return false;
    }
    return true;
}

bool TFormMain::readTreeAfterRun(TreeKind kind)
{
    // Built anew as on its first read: the page then shows nothing.
    TProjectTree* tree = treeOf(kind);
    QTreeWidgetItem* selected = tree->Selected();
    tree->setSelected(nullptr);
    if (readTreeAgain(kind, 0))
        return true;
    // The tree as it was (a failed read keeps every node).
    tree->setSelected(selected);
    return false;
}

bool TFormMain::readPageAfterUnreadWrite(void (TFormMain::*load)(), JsonRef TFormMain::*list)
{
    const JsonRef before = this->*list;
    // Not a reload of something known stored: a failed read keeps the page.
    const int saves = std::exchange(m_savesBeforeReload, 0);
    const auto restore = qScopeGuard([this, saves] { m_savesBeforeReload = saves; });
    (this->*load)();
    // Every read that comes makes a new list.
    return this->*list && this->*list != before;
}
