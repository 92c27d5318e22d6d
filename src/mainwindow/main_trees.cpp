// The main window's project trees: building them from the service, label
// modes, selection queries, search, outline copy, deletes, baselines, and the
// trees' own events (keys, right button, double-click, drag and drop).
#include "controls/TreePlacement.h"
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeOps.h"
#include "mainwindow/TreeQueries.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/Trim.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using treerules::DeleteOp;
using treerules::TreeKind;

// A read of a tree's list that fails leaves the tree as it was, which may no
// longer be what is stored: the tree is marked and read again before its
// next change.
void TFormMain::initRequirement()
{
    const bool read = treeops::initRequirement(*this, *FormHttp, *TreeViewRequirement);
    if (!read)
        noticeLoadFailed(kListUnloaded);
    m_treeUnsure[int(TreeKind::Requirement)] = !read;
}

void TFormMain::initDb()
{
    const bool read = treeops::initDb(*this, *FormHttp, *TreeViewDb);
    if (!read)
        noticeLoadFailed(kTablesUnloaded);
    m_treeUnsure[int(TreeKind::Db)] = !read;
    followTreeSelection(TreeKind::Db);
}

void TFormMain::initInterfaces()
{
    const bool read = treeops::initInterfaces(*this, *FormHttp, *TreeViewInterface);
    if (!read)
        noticeLoadFailed(kListUnloaded);
    m_treeUnsure[int(TreeKind::Interface)] = !read;
    followTreeSelection(TreeKind::Interface);
}

void TFormMain::initDataDictionary()
{
    const bool read = treeops::initDataDictionary(*this, *FormHttp, *TreeViewDictionary);
    if (!read)
        noticeLoadFailed(kListUnloaded);
    m_treeUnsure[int(TreeKind::Dictionary)] = !read;
    followTreeSelection(TreeKind::Dictionary);
}

void TFormMain::initNotes()
{
    if (!treeops::initNotes(*this, *FormHttp, *TreeViewNotes)) {
        // Whatever the tree still shows keeps its marks; the project's root
        // was not read.
        noticeLoadFailed(kListUnloaded);
        if (!m_unsureNotesRoots.contains(treerules::NotesProjectRoot))
            m_unsureNotesRoots.append(treerules::NotesProjectRoot);
        return;
    }
    m_unsureNotesRoots.clear();
}

void TFormMain::loadNotesTreeProject()
{
    m_unsureNotesRoots.removeAll(treerules::NotesProjectRoot);
    if (!treeops::loadNotesRoot(*this, *FormHttp, *TreeViewNotes, treerules::NotesProjectRoot)) {
        noticeLoadFailed(kListUnloaded);
        m_unsureNotesRoots.append(treerules::NotesProjectRoot);
    }
}

void TFormMain::loadNotesTreePublic()
{
    m_unsureNotesRoots.removeAll(treerules::NotesPublicRoot);
    if (!treeops::loadNotesRoot(*this, *FormHttp, *TreeViewNotes, treerules::NotesPublicRoot)) {
        noticeLoadFailed(kListUnloaded);
        m_unsureNotesRoots.append(treerules::NotesPublicRoot);
    }
}

void TFormMain::loadNotesTreePrivate()
{
    m_unsureNotesRoots.removeAll(treerules::NotesPrivateRoot);
    if (!treeops::loadNotesRoot(*this, *FormHttp, *TreeViewNotes, treerules::NotesPrivateRoot)) {
        noticeLoadFailed(kListUnloaded);
        m_unsureNotesRoots.append(treerules::NotesPrivateRoot);
    }
}

void TFormMain::inittree()
{
    const QString tab = currentTab();
    if (tab == QLatin1String("Db"))
        initDb();
    else if (tab == QLatin1String("Interface"))
        initInterfaces();
    else if (tab == QLatin1String("Dictionary"))
        initDataDictionary();
    else if (tab == QLatin1String("Requirement"))
        initRequirement();
    else if (tab == QLatin1String("Notes"))
        initNotes();
}

void TFormMain::showTreeTypeDb(const QString& sSign)
{
    gTreeDbShowSign = sSign;
    refreshTreeNameDb();
}

void TFormMain::showTreeTypeInterface(const QString& sSign)
{
    gTreeInterfacesShowSign = sSign;
    refreshTreeNameInterface();
}

void TFormMain::showTreeTypeDictionary(const QString& sSign)
{
    gTreeDictionaryShowSign = sSign;
    refreshTreeNameDictionary();
}

void TFormMain::showTreeTypeRequirement(const QString& sSign)
{
    gTreeRequirementShowSign = sSign;
    refreshTreeNameRequirement();
}

void TFormMain::refreshTreeNameDb()
{
    if (gJsonDb)
        treebuild::relabelDbTree(*TreeViewDb, *gJsonDb, gTreeDbShowSign);
}

void TFormMain::refreshTreeNameInterface()
{
    if (gJsonInterfacesFolder)
        treebuild::relabelInterfaceTree(*TreeViewInterface, *gJsonInterfacesFolder, gTreeInterfacesShowSign);
}

void TFormMain::refreshTreeNameDictionary()
{
    if (gJsonDataDictionary)
        treebuild::relabelDictionaryTree(*TreeViewDictionary, *gJsonDataDictionary, gTreeDictionaryShowSign);
}

void TFormMain::refreshTreeNameRequirement()
{
    if (gJsonRequirementFolder)
        treebuild::relabelRequirementTree(
            *TreeViewRequirement, *gJsonRequirementFolder, gTreeRequirementShowSign);
}

void TFormMain::changeTreeName(QTreeWidget* TreeView, int id, const QString& sName)
{
    if (TreeView)
        treebuild::changeTreeName(*TreeView, id, sName);
}

void TFormMain::changeTreeName2(QTreeWidget* TreeView, int pareantId, int id, const QString& sName)
{
    if (TreeView)
        treebuild::changeTreeName2(*TreeView, pareantId, id, sName);
}

int TFormMain::getSelectId(QTreeWidget* treeView) const
{
    return treeView ? treequery::getSelectId(*treeView) : 0;
}

int TFormMain::getSelectParentId(QTreeWidget* treeView) const
{
    return treeView ? treequery::getSelectParentId(*treeView) : 0;
}

int TFormMain::getCurrentDatabaseId() const
{
    return treequery::getCurrentContainerId(*TreeViewDb);
}

int TFormMain::getCurrentFolderId() const
{
    return treequery::getCurrentContainerId(*TreeViewInterface);
}

int TFormMain::getCurrentRequirementFolderId() const
{
    return treequery::getCurrentContainerId(*TreeViewRequirement);
}

int TFormMain::getCurrentNotesFolderId() const
{
    return treequery::getCurrentContainerId(*TreeViewNotes);
}

int TFormMain::getCurrentNotesRootId() const
{
    return treequery::getCurrentNotesRootId(*TreeViewNotes);
}

QString TFormMain::getCurrentNotesProjectId() const
{
    return treequery::getCurrentNotesProjectId(*TreeViewNotes, gProjectId);
}

QString TFormMain::getCurrentTablecode() const
{
    return treequery::getCurrentTablecode(*TreeViewDb, gJsonDb);
}

bool TFormMain::hasNotesPublicAuthor() const
{
    return !(TreeViewNotes->Selected() && getCurrentNotesRootId() == treerules::NotesPublicRoot
        && gNotesPublic != QLatin1String("1"));
}

void TFormMain::findTree(const QString& sSearch, QTreeWidget* treeViewSearch)
{
    if (!treeViewSearch)
        return;
    QTreeWidgetItem* node = findTreeSelect(*treeViewSearch, sSearch);
    if (!node)
        return;
    // The page shows the found item as after a click.
    if (auto* tree = qobject_cast<TProjectTree*>(treeViewSearch))
        emit tree->Click();
    else
        emit treeViewSearch->itemClicked(node, 0);
}

void TFormMain::copyTreeName(QTreeWidget* TreeViewcc)
{
    if (TreeViewcc)
        QGuiApplication::clipboard()->setText(treeOutline(*TreeViewcc));
}

int TFormMain::getDictionaryType() const
{
    return treequery::getDictionaryType(*TreeViewDictionary);
}

void TFormMain::TreeViewDictionaryClick()
{
    m_treeLoadedFor[int(TreeKind::Dictionary)] = selectedNodeKey(TreeViewDictionary);
    switch (getDictionaryType()) {
    case 2: loadGridDataDictionary(); break;
    case 3: loadGridDataDictionaryOther(); break;
    default:
        // A root shows no dictionary's values.
        clearGridData(gridDataDictionary);
        m_dictionaryShownFor.clear();
        break;
    }
}

void TFormMain::showTreeSelection(treerules::TreeKind kind)
{
    if (const TProjectTree* tree = pageTree(kind); tree && !tree->Selected()) {
        // Nothing selected (a rebuilt tree, a deleted node): no item's rows.
        followTreeSelection(kind);
        return;
    }
    switch (kind) {
    case TreeKind::Db: TreeViewDbClick(); break;
    case TreeKind::Interface:
        loadGridInterfaces();
        loadInterfacesTestData();
        break;
    case TreeKind::Dictionary: TreeViewDictionaryClick(); break;
    case TreeKind::Requirement: loadGridRequirement(); break;
    case TreeKind::Notes: loadGridNotes(); break;
    }
}

QString TFormMain::selectedNodeKey(const TProjectTree* tree)
{
    const QTreeWidgetItem* node = tree->Selected();
    if (!node)
        return {};
    return QStringLiteral("%1:%2:%3")
        .arg(TProjectTree::nodeImage(node))
        .arg(TProjectTree::nodeData(node))
        .arg(TProjectTree::nodeData(node->parent()));
}

// End, Home, the page keys, type-ahead and the press of a drag move the
// selection without a load of their own: the page then shows what they moved
// onto, as an arrow would, before any command can take its rows. A gesture
// that left the selection where the page's last load found it loads nothing.
void TFormMain::followTreeMove(TreeKind kind)
{
    if (kind == TreeKind::Requirement || kind == TreeKind::Notes) {
        loadUnshownDocument(kind == TreeKind::Requirement);
        return;
    }
    if (selectedNodeKey(pageTree(kind)) != m_treeLoadedFor[int(kind)])
        showTreeSelection(kind);
}

namespace {

// The node of `tree` that the key names (selectedNodeKey's picture, id and
// parent's id), or null. An item that is gone is not stood in for by its
// container: a command would then reach what the user never chose.
QTreeWidgetItem* nodeForKey(const TProjectTree& tree, const QString& key)
{
    const QStringList parts = key.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return nullptr;
    const int image = parts[0].toInt();
    const int id = parts[1].toInt();
    const int parentId = parts[2].toInt();
    for (QTreeWidgetItem* node : tree.allNodes())
        if (TProjectTree::nodeImage(node) == image && TProjectTree::nodeData(node) == id
            && TProjectTree::nodeData(node->parent()) == parentId)
            return node;
    return nullptr;
}

// What is told when a read before a change finds the chosen item gone.
const QString kItemGone = QStringLiteral("对象不存在！");
using treerules::kChangedBelow;

treerules::DropPos dropPosFromText(const QString& t)
{
    for (treerules::DropPos p :
        { treerules::DropPos::Up, treerules::DropPos::Down, treerules::DropPos::Child })
        if (t == treerules::dropTypeText(p))
            return p;
    return treerules::DropPos::None;
}

// The containers and items below `node`, each with its parent, in no order
// that matters.
QStringList contentBelow(const QTreeWidgetItem* node)
{
    QStringList out;
    if (!node)
        return out;
    QList<const QTreeWidgetItem*> todo { node };
    while (!todo.isEmpty()) {
        const QTreeWidgetItem* n = todo.takeLast();
        for (int i = 0; i < n->childCount(); ++i) {
            const QTreeWidgetItem* c = n->child(i);
            out << QStringLiteral("%1:%2:%3")
                       .arg(TProjectTree::isContainer(c) ? 0 : 1)
                       .arg(TProjectTree::nodeData(c))
                       .arg(TProjectTree::nodeData(n));
            todo << c;
        }
    }
    out.sort();
    return out;
}

} // namespace

void TFormMain::rebuildDbTree()
{
    if (!gJsonDb)
        return;
    const QString key = selectedNodeKey(TreeViewDb);
    QList<int> expanded;
    for (int i = 0; i < TreeViewDb->topLevelItemCount(); ++i)
        if (TreeViewDb->topLevelItem(i)->isExpanded())
            expanded << TProjectTree::nodeData(TreeViewDb->topLevelItem(i));
    TreeViewDb->clear();
    treebuild::buildDbTree(*TreeViewDb, *gJsonDb, gTreeDbShowSign);
    for (int i = 0; i < TreeViewDb->topLevelItemCount(); ++i)
        if (expanded.contains(TProjectTree::nodeData(TreeViewDb->topLevelItem(i))))
            TreeViewDb->topLevelItem(i)->setExpanded(true);
    QTreeWidgetItem* node = key.isEmpty() ? nullptr : nodeForKey(*TreeViewDb, key);
    // A table another user moved stays selected where it now is; one gone
    // leaves nothing selected, never its database.
    if (!node && !key.isEmpty()) {
        const bool container = key.section(QLatin1Char(':'), 0, 0).toInt() == 0;
        const int id = key.section(QLatin1Char(':'), 1, 1).toInt();
        for (QTreeWidgetItem* n : TreeViewDb->allNodes())
            if (TProjectTree::isContainer(n) == container && TProjectTree::nodeData(n) == id) {
                node = n;
                break;
            }
    }
    if (node) {
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        TreeViewDb->setSelected(node);
        TreeViewDb->scrollToItem(node);
    }
    showTreeSelection(TreeKind::Db);
}

namespace {

// The node that is the container or item `id`: below the top-level node
// `root` when given (the notes roots share no ids), else anywhere.
QTreeWidgetItem* itemNode(const TProjectTree& tree, bool container, int id, const QTreeWidgetItem* root)
{
    for (QTreeWidgetItem* node : tree.allNodes())
        if (TProjectTree::isContainer(node) == container && TProjectTree::nodeData(node) == id
            && (!root || (node != root && treequery::topAncestor(node) == root)))
            return node;
    return nullptr;
}

// The ids of the containers open below the top-level node `root` (the notes
// roots share no ids), or in the whole tree when null.
QList<int> openContainers(const TProjectTree& tree, const QTreeWidgetItem* root)
{
    QList<int> open;
    for (QTreeWidgetItem* node : tree.allNodes())
        if (TProjectTree::isContainer(node) && node->isExpanded()
            && (!root || (node != root && treequery::topAncestor(node) == root)))
            open << TProjectTree::nodeData(node);
    return open;
}

void reopenContainers(const TProjectTree& tree, const QTreeWidgetItem* root, const QList<int>& open)
{
    for (QTreeWidgetItem* node : tree.allNodes())
        if (TProjectTree::isContainer(node) && open.contains(TProjectTree::nodeData(node))
            && (!root || (node != root && treequery::topAncestor(node) == root)))
            node->setExpanded(true);
}

} // namespace

TProjectTree* TFormMain::treeOf(TreeKind kind) const
{
    switch (kind) {
    case TreeKind::Db: return TreeViewDb;
    case TreeKind::Interface: return TreeViewInterface;
    case TreeKind::Dictionary: return TreeViewDictionary;
    case TreeKind::Requirement: return TreeViewRequirement;
    case TreeKind::Notes: return TreeViewNotes;
    }
    return nullptr;
}

bool TFormMain::treeUnsure(TreeKind kind, int notesRoot) const
{
    return kind == TreeKind::Notes ? m_unsureNotesRoots.contains(notesRoot) : m_treeUnsure[int(kind)];
}

void TFormMain::dropAndFollow(TreeKind kind, TProjectTree& tree, QTreeWidgetItem* target)
{
    QTreeWidgetItem* dragged = tree.Selected();
    const int root
        = kind == TreeKind::Notes && dragged ? TProjectTree::nodeData(treequery::topAncestor(dragged)) : 0;
    // A tree that may not show what is stored is read before the move; the
    // move is then made on what it shows, or the user is told why not.
    if (dragged && target && treeUnsure(kind, root)) {
        const bool targetContainer = TProjectTree::isContainer(target);
        const int targetId = TProjectTree::nodeData(target);
        const bool targetRoot = kind == TreeKind::Notes && !target->parent();
        bool kept = false;
        if (!readTreeAgain(kind, root, &kept))
            return;
        dragged = tree.Selected();
        if (targetRoot)
            target = treebuild::topNode(tree, targetId);
        else
            target = itemNode(tree, targetContainer, targetId,
                kind == TreeKind::Notes ? treebuild::topNode(tree, root) : nullptr);
        if (!kept || !dragged || !target) {
            Dialogs::message(kItemGone);
            return;
        }
        // A drop the rules now refuse is refused as any other: silently.
        if (!treeops::dropAccepted(kind, dragged, target, dropPosFromText(dropType)))
            return;
    }
    treeops::DropPlan plan;
    switch (treeops::drop(kind, *this, *FormHttp, tree, target, dropType, &plan)) {
    case treeops::DropOutcome::Unanswered: rereadAfterDrop(kind, plan, true); break;
    case treeops::DropOutcome::Unfollowed: rereadAfterDrop(kind, plan, false); break;
    case treeops::DropOutcome::Gone:
        // The tree shows what another user removed: it is read, so that
        // neither the tree nor the page keeps it, and the user is told. A
        // read that fails says so itself and leaves the tree marked.
        if (readTreeAgain(kind, plan.rootId))
            Dialogs::message(kItemGone);
        break;
    default: break;
    }
}

void TFormMain::rereadAfterDrop(TreeKind kind, const treeops::DropPlan& plan, bool unanswered)
{
    TProjectTree* tree = treeOf(kind);
    // The dragged node is the selected one: the read keeps it selected where
    // the service now has it.
    if (!readTreeAgain(kind, plan.rootId) || !unanswered)
        return;
    const QTreeWidgetItem* root = kind == TreeKind::Notes ? treebuild::topNode(*tree, plan.rootId) : nullptr;
    QTreeWidgetItem* moved = itemNode(*tree, plan.container, plan.sourceId, root);
    // The move is stored when the item stands where it was sent (a notes
    // root among the containers): a reorder among the same siblings is told
    // only by its side of the target.
    const QTreeWidgetItem* target = itemNode(*tree, plan.targetContainer, plan.targetId, root);
    const treeplacement::Side side = plan.pos == treerules::DropPos::Up ? treeplacement::Side::Above
        : plan.pos == treerules::DropPos::Down                          ? treeplacement::Side::Below
                                                                        : treeplacement::Side::Into;
    if (!treeplacement::standsWhereDropped(moved, plan.newParentId, target, side))
        Dialogs::message(QStringLiteral("移动节点失败"));
}

bool TFormMain::readTreeAgain(TreeKind kind, int notesRoot, bool* selectionKept)
{
    if (selectionKept)
        *selectionKept = false;
    TProjectTree* tree = treeOf(kind);
    QTreeWidgetItem* selected = tree->Selected();
    const bool hadSelection = selected != nullptr;
    const bool container = TProjectTree::isContainer(selected);
    const int id = selected ? TProjectTree::nodeData(selected) : 0;
    const int selectedRoot = selected ? TProjectTree::nodeData(treequery::topAncestor(selected)) : -1;
    const bool selectedParent = selected && selected->parent();
    const QString key = selectedNodeKey(tree);
    // What the user opened stays open: the read builds the tree closed.
    const QTreeWidgetItem* readRoot
        = kind == TreeKind::Notes ? treebuild::topNode(*tree, notesRoot) : nullptr;
    const QList<int> open = openContainers(*tree, readRoot);
    bool read = false;
    switch (kind) {
    case TreeKind::Db: read = treeops::initDb(*this, *FormHttp, *tree); break;
    case TreeKind::Interface: read = treeops::initInterfaces(*this, *FormHttp, *tree); break;
    case TreeKind::Dictionary: read = treeops::initDataDictionary(*this, *FormHttp, *tree); break;
    case TreeKind::Requirement: read = treeops::initRequirement(*this, *FormHttp, *tree); break;
    case TreeKind::Notes: read = treeops::loadNotesRoot(*this, *FormHttp, *tree, notesRoot); break;
    }
    if (!read) {
        noticeLoadFailed(kind == TreeKind::Db ? kTablesUnloaded : kListUnloaded);
        if (kind == TreeKind::Notes) {
            if (!m_unsureNotesRoots.contains(notesRoot))
                m_unsureNotesRoots.append(notesRoot);
        } else {
            m_treeUnsure[int(kind)] = true;
        }
        return false;
    }
    if (kind == TreeKind::Notes)
        m_unsureNotesRoots.removeAll(notesRoot);
    else
        m_treeUnsure[int(kind)] = false;
    reopenContainers(*tree, readRoot, open);

    // The item selected before, where it now is. An item gone from the
    // store leaves nothing selected: neither its container nor a root that
    // was read again takes its place.
    const QTreeWidgetItem* now = tree->Selected();
    bool kept = now && TProjectTree::isContainer(now) == container && TProjectTree::nodeData(now) == id
        && TProjectTree::nodeData(treequery::topAncestor(const_cast<QTreeWidgetItem*>(now))) == selectedRoot;
    if (hadSelection && !kept) {
        const QTreeWidgetItem* root
            = kind == TreeKind::Notes ? treebuild::topNode(*tree, selectedRoot) : nullptr;
        QTreeWidgetItem* node = kind == TreeKind::Notes && !selectedParent
            ? treebuild::topNode(*tree, id)
            : itemNode(*tree, container, id, root);
        if (!node && kind != TreeKind::Notes)
            node = nodeForKey(*tree, key);
        kept = node != nullptr;
        if (node) {
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
                p->setExpanded(true);
            tree->setSelected(node);
            tree->scrollToItem(node);
        } else {
            tree->setSelected(nullptr);
        }
    }
    if (selectionKept)
        *selectionKept = hadSelection && kept;
    if (kind == TreeKind::Requirement || kind == TreeKind::Notes)
        followTreeMove(kind);
    else
        showTreeSelection(kind);
    return true;
}

bool TFormMain::treeReadyForChange(TreeKind kind)
{
    TProjectTree* tree = treeOf(kind);
    QTreeWidgetItem* selected = tree->Selected();
    const int root
        = kind == TreeKind::Notes && selected ? TProjectTree::nodeData(treequery::topAncestor(selected)) : 0;
    // A container's delete takes with it what the store holds below it,
    // which another user may have changed since the tree was read: it is
    // read first, as every change on a tree that may not show the store.
    if (!selected || (!treeUnsure(kind, root) && !TProjectTree::isContainer(selected)))
        return true;
    const QStringList below = contentBelow(selected);
    bool kept = false;
    if (!readTreeAgain(kind, root, &kept))
        return false;
    if (!kept) {
        Dialogs::message(kItemGone);
        return false;
    }
    // The change goes on only over what the user saw below the item when
    // choosing it: else the tree shows what is stored, and the user chooses
    // again.
    QTreeWidgetItem* now = tree->Selected();
    if (contentBelow(now) != below) {
        now->setExpanded(true);
        Dialogs::message(kChangedBelow);
        return false;
    }
    return true;
}

bool TFormMain::treeShowsHeldList(TreeKind kind) const
{
    TProjectTree* tree = treeOf(kind);
    if (kind != TreeKind::Notes) {
        const JsonRef& list = treeops::treeCache(const_cast<TFormMain&>(*this), kind);
        if (!list)
            return kind == TreeKind::Dictionary ? treebuild::placement(*tree).size() == 2
                                                : tree->topLevelItemCount() == 0;
        return treebuild::placement(*tree) == treebuild::heldPlacement(kind, *list);
    }
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        const JsonRef& list = treeops::treeCache(const_cast<TFormMain&>(*this), kind, root);
        const QStringList shown = treebuild::placement(*tree, root);
        if (list ? shown != treebuild::heldPlacement(kind, *list, TProjectTree::nodeData(root))
                 : !shown.isEmpty())
            return false;
    }
    return true;
}

void TFormMain::showStoredDocumentItem(TreeKind kind, int notesRoot, bool container, int id)
{
    TProjectTree* tree = treeOf(kind);
    if (!readTreeAgain(kind, notesRoot))
        return;
    const QTreeWidgetItem* root = kind == TreeKind::Notes ? treebuild::topNode(*tree, notesRoot) : nullptr;
    if (QTreeWidgetItem* node = itemNode(*tree, container, id, root)) {
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->setSelected(node);
        tree->scrollToItem(node);
        followTreeMove(kind);
    }
}

const TProjectTree* TFormMain::pageTree(TreeKind kind) const
{
    switch (kind) {
    case TreeKind::Db: return TreeViewDb;
    case TreeKind::Interface: return TreeViewInterface;
    case TreeKind::Dictionary: return TreeViewDictionary;
    default: return nullptr;
    }
}

bool TFormMain::deleteOnTree(TreeKind kind, DeleteOp op, const std::function<void()>& beforeRemove,
    const std::function<void()>& refresh)
{
    if (!treeReadyForChange(kind))
        return false;
    TProjectTree* tree = treeOf(kind);
    QTreeWidgetItem* selected = tree->Selected();
    const int root
        = kind == TreeKind::Notes && selected ? TProjectTree::nodeData(treequery::topAncestor(selected)) : 0;
    bool unanswered = false;
    bool gone = false;
    if (treeops::runDelete(op, *this, *FormHttp, *tree, beforeRemove, refresh, &unanswered, &gone))
        return true;
    if (!unanswered && !gone)
        return false;
    // No reply that could be read, or the item already gone (another user
    // deleted it): the list tells what the tree shows. A read that fails says
    // so itself and leaves the tree marked.
    bool kept = false;
    if (!readTreeAgain(kind, root, &kept))
        return false;
    if (kept) {
        Dialogs::message(treerules::deleteFailureText(op, gone ? QStringLiteral("212") : QString()));
        return false;
    }
    if (beforeRemove)
        beforeRemove();
    if (gone)
        Dialogs::message(kItemGone);
    return !gone;
}

void TFormMain::deleteDb()
{
    deleteOnTree(
        TreeKind::Db, DeleteOp::Db,
        [this] {
            MemoTableInfo->clear();
            Memodesc->clear();
            MemoComment->clear();
        },
        [this] { showTreeSelection(TreeKind::Db); });
}

void TFormMain::deleteTable()
{
    deleteOnTree(TreeKind::Db, DeleteOp::Table, nullptr, [this] { showTreeSelection(TreeKind::Db); });
}

void TFormMain::deleteInterfaceFolder()
{
    deleteOnTree(TreeKind::Interface, DeleteOp::InterfaceFolder, nullptr,
        [this] { showTreeSelection(TreeKind::Interface); });
}

void TFormMain::deleteInterface()
{
    deleteOnTree(TreeKind::Interface, DeleteOp::Interface, nullptr,
        [this] { showTreeSelection(TreeKind::Interface); });
}

void TFormMain::deleteDictionary()
{
    // What is selected next may be a root or a dictionary of the other kind.
    deleteOnTree(TreeKind::Dictionary, DeleteOp::Dictionary, nullptr,
        [this] { showTreeSelection(TreeKind::Dictionary); });
}

void TFormMain::deleteRequirementFolder()
{
    deleteOnTree(
        TreeKind::Requirement, DeleteOp::RequirementFolder, nullptr, [this] { loadGridRequirement(); });
}

void TFormMain::deleteRequirement()
{
    deleteOnTree(TreeKind::Requirement, DeleteOp::Requirement, nullptr, [this] { loadGridRequirement(); });
}

void TFormMain::deleteNotesFolder()
{
    deleteOnTree(TreeKind::Notes, DeleteOp::NotesFolder, nullptr, [this] { loadGridNotes(); });
}

void TFormMain::deleteNotes()
{
    deleteOnTree(TreeKind::Notes, DeleteOp::Notes, nullptr, [this] { loadGridNotes(); });
}

void TFormMain::deleteTreeDb()
{
    QTreeWidgetItem* node = TreeViewDb->Selected();
    switch (treerules::deleteKeyOp(
        TreeKind::Db, node, TProjectTree::nodeLevel(node), TProjectTree::nodeImage(node))) {
    case DeleteOp::Db: deleteDb(); break;
    case DeleteOp::Table: deleteTable(); break;
    default: break;
    }
}

void TFormMain::deleteTreeInterface()
{
    QTreeWidgetItem* node = TreeViewInterface->Selected();
    switch (treerules::deleteKeyOp(
        TreeKind::Interface, node, TProjectTree::nodeLevel(node), TProjectTree::nodeImage(node))) {
    case DeleteOp::InterfaceFolder: deleteInterfaceFolder(); break;
    case DeleteOp::Interface: deleteInterface(); break;
    default: break;
    }
}

namespace {

// Publishes the baseline of the item selected on `tree`. A reply that cannot
// be read is followed by a read of the list, whose member tells whether the
// item was published: the node shows it as a read answer would, and only a
// list that shows it not published is told as a failure.
void publishBaseline(TFormMain& w, TreeKind kind, TProjectTree& tree)
{
    // A tree that may not show the store is read first: the item may be gone.
    if (!w.treeReadyForWrite(kind))
        return;
    const QTreeWidgetItem* node = tree.Selected();
    const int id = node ? TProjectTree::nodeData(node) : 0;
    const int image = treerules::baseImageFor(kind, node != nullptr, TProjectTree::nodeImage(node));
    const std::optional<treeops::BaseMark> before = treeops::heldBaseMark(w, kind, id);
    bool unanswered = false;
    if (treeops::runBase(kind, *FormHttp, tree, &unanswered) || !unanswered)
        return;
    const TFormMain::WriteSeen seen = w.followUnreadWrite(
        kind, 0, [&]() -> std::optional<TFormMain::StoredNode> {
            const std::optional<treeops::BaseMark> now = treeops::heldBaseMark(w, kind, id);
            // Published again only when the baseline's time moved on.
            if (!now || !now->published || (before && before->published && now->basetime == before->basetime))
                return std::nullopt;
            return TFormMain::StoredNode { false, id, -1 };
        });
    if (seen == TFormMain::WriteSeen::Stored) {
        if (QTreeWidgetItem* published = tree.Selected())
            TProjectTree::setNodeImage(published, image);
    } else if (seen == TFormMain::WriteSeen::Absent) {
        Dialogs::message(treerules::baseFailureText(QString()));
    }
}

} // namespace

void TFormMain::baseDb()
{
    // The menu item is off without the right; a call that reaches here
    // anyway sends nothing, as the Delete key does.
    if (!mayChangeTree(TreeKind::Db))
        return;
    publishBaseline(*this, TreeKind::Db, *TreeViewDb);
}

void TFormMain::baseInterface()
{
    if (!mayChangeTree(TreeKind::Interface))
        return;
    publishBaseline(*this, TreeKind::Interface, *TreeViewInterface);
}

void TFormMain::baseDictionary()
{
    if (!mayChangeTree(TreeKind::Dictionary))
        return;
    publishBaseline(*this, TreeKind::Dictionary, *TreeViewDictionary);
}

// clang-format off
void TFormMain::NShowCodeClick() { showTreeTypeDb(QStringLiteral("code")); }
void TFormMain::NShowNameClick() { showTreeTypeDb(QStringLiteral("name")); }
void TFormMain::NShowCodeNameClick() { showTreeTypeDb(QStringLiteral("codename")); }
void TFormMain::NShowNameCodeClick() { showTreeTypeDb(QStringLiteral("namecode")); }
void TFormMain::NShowCodeInterfaceClick() { showTreeTypeInterface(QStringLiteral("code")); }
void TFormMain::NShowNameInterfaceClick() { showTreeTypeInterface(QStringLiteral("name")); }
void TFormMain::NShowCodeNameInterfaceClick() { showTreeTypeInterface(QStringLiteral("codename")); }
void TFormMain::NShowNameCodeInterfaceClick() { showTreeTypeInterface(QStringLiteral("namecode")); }
void TFormMain::NShowCodeDictionaryClick() { showTreeTypeDictionary(QStringLiteral("code")); }
void TFormMain::NShowNameDictionaryClick() { showTreeTypeDictionary(QStringLiteral("name")); }
void TFormMain::NShowCodeNameDictionaryClick() { showTreeTypeDictionary(QStringLiteral("codename")); }
void TFormMain::NShowNameCodeDictionaryClick() { showTreeTypeDictionary(QStringLiteral("namecode")); }
void TFormMain::NShowNameRequirementClick() { showTreeTypeRequirement(QStringLiteral("name")); }
void TFormMain::NShowNameCodeRequirementClick() { showTreeTypeRequirement(QStringLiteral("namecode")); }

void TFormMain::NDeleteDatabaseClick() { deleteDb(); }
void TFormMain::NDeleteTabelClick() { deleteTable(); }
void TFormMain::NDeleteInterfaceFolderClick() { deleteInterfaceFolder(); }
void TFormMain::NDeleteInterfaceClick() { deleteInterface(); }
void TFormMain::NDeleteDictionaryClick() { deleteDictionary(); }
void TFormMain::NDeleteRequirementFolderClick() { deleteRequirementFolder(); }
void TFormMain::NDeleteRequirementClick() { deleteRequirement(); }
void TFormMain::NDeleteNotesFolderClick() { deleteNotesFolder(); }
void TFormMain::NDeleteNotesClick() { deleteNotes(); }
void TFormMain::NBaseNodeClick() { baseDb(); }
void TFormMain::NBaseInterfaceClick() { baseInterface(); }
void TFormMain::NBaseDictionaryClick() { baseDictionary(); }

bool TFormMain::TreeViewNotesDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor)
{ return treeops::dragOver(TreeKind::Notes, *TreeViewNotes, target, pos, dropType, cursor); }
void TFormMain::TreeViewNotesDragDrop(QTreeWidgetItem* target, const QPoint&)
{ dropAndFollow(TreeKind::Notes, *TreeViewNotes, target); }
bool TFormMain::TreeViewDbDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor)
{ return treeops::dragOver(TreeKind::Db, *TreeViewDb, target, pos, dropType, cursor); }
void TFormMain::TreeViewDbDragDrop(QTreeWidgetItem* target, const QPoint&)
{ dropAndFollow(TreeKind::Db, *TreeViewDb, target); }
bool TFormMain::TreeViewRequirementDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor)
{ return treeops::dragOver(TreeKind::Requirement, *TreeViewRequirement, target, pos, dropType, cursor); }
void TFormMain::TreeViewRequirementDragDrop(QTreeWidgetItem* target, const QPoint&)
{ dropAndFollow(TreeKind::Requirement, *TreeViewRequirement, target); }
bool TFormMain::TreeViewInterfaceDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor)
{ return treeops::dragOver(TreeKind::Interface, *TreeViewInterface, target, pos, dropType, cursor); }
void TFormMain::TreeViewInterfaceDragDrop(QTreeWidgetItem* target, const QPoint&)
{ dropAndFollow(TreeKind::Interface, *TreeViewInterface, target); }
bool TFormMain::TreeViewDictionaryDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor)
{ return treeops::dragOver(TreeKind::Dictionary, *TreeViewDictionary, target, pos, dropType, cursor); }
void TFormMain::TreeViewDictionaryDragDrop(QTreeWidgetItem* target, const QPoint&)
{ dropAndFollow(TreeKind::Dictionary, *TreeViewDictionary, target); }
// clang-format on

bool TFormMain::mayChangeTree(TreeKind kind) const
{
    if (isReadonly(treerules::rightsArea(kind), QStringLiteral("u")))
        return false;
    return kind != TreeKind::Notes || hasNotesPublicAuthor();
}

// The Delete key deletes only where the tree's menu would offer the delete.
void TFormMain::treeKeyDelete(TProjectTree* tree)
{
    const TreeKind kind = tree == TreeViewDb ? TreeKind::Db
        : tree == TreeViewInterface          ? TreeKind::Interface
        : tree == TreeViewDictionary         ? TreeKind::Dictionary
        : tree == TreeViewRequirement        ? TreeKind::Requirement
                                             : TreeKind::Notes;
    if (!mayChangeTree(kind))
        return;
    QTreeWidgetItem* node = tree->Selected();
    switch (
        treerules::deleteKeyOp(kind, node, TProjectTree::nodeLevel(node), TProjectTree::nodeImage(node))) {
    case DeleteOp::Db: deleteDb(); break;
    case DeleteOp::Table: deleteTable(); break;
    case DeleteOp::InterfaceFolder: deleteInterfaceFolder(); break;
    case DeleteOp::Interface: deleteInterface(); break;
    case DeleteOp::Dictionary: deleteDictionary(); break;
    case DeleteOp::RequirementFolder: deleteRequirementFolder(); break;
    case DeleteOp::Requirement: deleteRequirement(); break;
    case DeleteOp::NotesFolder: deleteNotesFolder(); break;
    case DeleteOp::Notes: deleteNotes(); break;
    case DeleteOp::None: break;
    }
}

void TFormMain::wireTrees()
{
    using DragOver = bool (TFormMain::*)(QTreeWidgetItem*, const QPoint&, Qt::CursorShape&);
    using DragDrop = void (TFormMain::*)(QTreeWidgetItem*, const QPoint&);
    struct TreeSpec {
        TProjectTree* tree;
        TreeKind kind;
        const char* edit;
        const char* button;
        DragOver dragOver;
        DragDrop dragDrop;
    };
    const TreeSpec trees[] = {
        { TreeViewRequirement, TreeKind::Requirement, "EditRequirementSearch", "SpeedButtonRequirement",
            &TFormMain::TreeViewRequirementDragOver, &TFormMain::TreeViewRequirementDragDrop },
        { TreeViewDb, TreeKind::Db, "EditDbSearch", "SpeedButtonDbSearch", &TFormMain::TreeViewDbDragOver,
            &TFormMain::TreeViewDbDragDrop },
        { TreeViewInterface, TreeKind::Interface, "EditInterfaceSearch", "SpeedButtonInterfaceSearch",
            &TFormMain::TreeViewInterfaceDragOver, &TFormMain::TreeViewInterfaceDragDrop },
        { TreeViewDictionary, TreeKind::Dictionary, "EditInterface", "SpeedButton4",
            &TFormMain::TreeViewDictionaryDragOver, &TFormMain::TreeViewDictionaryDragDrop },
        { TreeViewNotes, TreeKind::Notes, "EditNotesSearch", "SpeedButtonNote",
            &TFormMain::TreeViewNotesDragOver, &TFormMain::TreeViewNotesDragDrop },
    };
    for (const TreeSpec& s : trees) {
        TProjectTree* tree = s.tree;
        const TreeKind kind = s.kind;
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(s.edit));
        auto search = [this, tree, edit] { findTree(Trim(edit->text()), tree); };
        connect(edit, &QLineEdit::returnPressed, this, search);
        connect(findChild<QToolButton*>(QString::fromLatin1(s.button)), &QToolButton::clicked, this, search);

        connect(tree, &TProjectTree::KeyUp, this, [this, tree, kind](int key) {
            if (key == Qt::Key_Delete)
                treeKeyDelete(tree);
            else if (((key >= Qt::Key_Left && key <= Qt::Key_Down) && !tree->releasedKeyMoved())
                || key == Qt::Key_Return || key == Qt::Key_Enter)
                showTreeSelection(kind);
            else
                followTreeMove(kind);
        });
        // The page follows a key's move at its press: the release may never
        // come to the tree. An arrow that moved is then not loaded again.
        connect(tree, &TProjectTree::KeyMoved, this, [this, kind] { followTreeMove(kind); });
        connect(tree, &TProjectTree::DragEnd, this, [this, kind] { followTreeMove(kind); });
        // A text an input method committed moves the selection as typed
        // letters do.
        connect(tree, &TProjectTree::TextCommitted, this, [this, kind] { followTreeMove(kind); });
        connect(tree, &TProjectTree::MouseDownRight, this, [this, tree, kind](const QPoint& pos) {
            // The node pressed is the popup's target on every tree, the notes
            // tree too: a command then never acts on a space or folder other
            // than the one pressed.
            QTreeWidgetItem* node = tree->itemAt(pos);
            if (!node)
                return;
            tree->setSelected(node);
            showTreeSelection(kind);
        });
        // A user who may not change the tree's items moves none: the drag
        // shows that no drop is taken, and nothing is sent.
        tree->onDragOver = [this, kind, over = s.dragOver](
                               QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor) {
            return mayChangeTree(kind) && (this->*over)(target, pos, cursor);
        };
        tree->onDragDrop = [this, kind, drop = s.dragDrop](QTreeWidgetItem* target, const QPoint& pos) {
            if (mayChangeTree(kind))
                (this->*drop)(target, pos);
        };
    }
    // A click may leave nothing selected (a Ctrl+click on the selected
    // node): the page then records nothing either.
    connect(
        TreeViewInterface, &TProjectTree::Click, this, [this] { showTreeSelection(TreeKind::Interface); });
    connect(
        TreeViewDictionary, &TProjectTree::Click, this, [this] { showTreeSelection(TreeKind::Dictionary); });
    connect(TreeViewNotes, &TProjectTree::DblClick, this, [this] {
        QTreeWidgetItem* node = TreeViewNotes->Selected();
        if (!node || node->parent())
            return;
        switch (TProjectTree::nodeData(node)) {
        case treerules::NotesProjectRoot: loadNotesTreeProject(); break;
        case treerules::NotesPublicRoot: loadNotesTreePublic(); break;
        case treerules::NotesPrivateRoot: loadNotesTreePrivate(); break;
        default: break;
        }
    });

    auto on = [this](const char* action, auto handler) {
        if (auto* a = findChild<QAction*>(QString::fromLatin1(action)))
            connect(a, &QAction::triggered, this, handler);
    };
    const std::pair<const char*, void (TFormMain::*)()> commands[] = {
        { "NShowCode", &TFormMain::NShowCodeClick },
        { "NShowName", &TFormMain::NShowNameClick },
        { "NShowCodeName", &TFormMain::NShowCodeNameClick },
        { "NShowNameCode", &TFormMain::NShowNameCodeClick },
        { "NShowCodeInterface", &TFormMain::NShowCodeInterfaceClick },
        { "NShowNameInterface", &TFormMain::NShowNameInterfaceClick },
        { "NShowCodeNameInterface", &TFormMain::NShowCodeNameInterfaceClick },
        { "NShowNameCodeInterface", &TFormMain::NShowNameCodeInterfaceClick },
        { "NShowCodeDictionary", &TFormMain::NShowCodeDictionaryClick },
        { "NShowNameDictionary", &TFormMain::NShowNameDictionaryClick },
        { "NShowCodeNameDictionary", &TFormMain::NShowCodeNameDictionaryClick },
        { "NShowNameCodeDictionary", &TFormMain::NShowNameCodeDictionaryClick },
        { "NShowNameRequirement", &TFormMain::NShowNameRequirementClick },
        { "NShowNameCodeRequirement", &TFormMain::NShowNameCodeRequirementClick },
        { "NDeleteDatabase", &TFormMain::NDeleteDatabaseClick },
        { "NDeleteTabel", &TFormMain::NDeleteTabelClick },
        { "NDeleteInterfaceFolder", &TFormMain::NDeleteInterfaceFolderClick },
        { "NDeleteInterface", &TFormMain::NDeleteInterfaceClick },
        { "NDeleteDictionary", &TFormMain::NDeleteDictionaryClick },
        { "NDeleteRequirementFolder", &TFormMain::NDeleteRequirementFolderClick },
        { "NDeleteRequirement", &TFormMain::NDeleteRequirementClick },
        { "NDeleteNotesFolder", &TFormMain::NDeleteNotesFolderClick },
        { "NDeleteNotes", &TFormMain::NDeleteNotesClick },
        { "NBaseNode", &TFormMain::NBaseNodeClick },
        { "NBaseInterface", &TFormMain::NBaseInterfaceClick },
        { "NBaseDictionary", &TFormMain::NBaseDictionaryClick },
    };
    for (const auto& [action, command] : commands)
        on(action, [this, command = command] { (this->*command)(); });
    const std::pair<const char*, QTreeWidget*> copies[] = {
        { "NPopCopyTreeName", TreeViewDb },
        { "NPopCopyTreeNameInterface", TreeViewInterface },
        { "NPopCopyTreeNameDictionary", TreeViewDictionary },
        { "NPopCopyTreeNameRequirement", TreeViewRequirement },
        { "NPopCopyTreeNameNotes", TreeViewNotes },
    };
    for (const auto& [action, tree] : copies)
        on(action, [this, tree = tree] { copyTreeName(tree); });
}
