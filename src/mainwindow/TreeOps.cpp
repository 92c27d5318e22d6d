/*
 * Carries out loads, moves, deletes and baseline publishing on the project trees, and keeps the
 * service, the list held in Workspace and the shown nodes in step. A load keeps the old list
 * aside, sends the request and rebuilds the tree, or puts the old list back when the reply cannot
 * be shown. A move or delete works on the selected node and goes to the service first; after "ok"
 * the held list is patched by id, and then the node is moved or deleted. Outcomes that only a
 * fresh list can settle are reported to the caller.
 */
#include "mainwindow/TreeOps.h"

#include "mainwindow/GridPages.h"
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeQueries.h"
#include "platform/Dialogs.h"
#include "service/UnitHttp.h"

#include <QScopeGuard>

namespace treeops {

using treebuild::jsonId;
using treebuild::jsonText;

namespace {

// Returns a pointer into the cache itself, so changes made through it are changes to the held
// list. Null when the cache is no object or has no "data" array.
Json* dataOf(Json& cache)
{
    if (!cache.is_object())
        return nullptr;
    const auto it = cache.find("data");
    return it != cache.end() && it->is_array() ? &*it : nullptr;
}

// Gives the first entry with the id. The pointer holds only until an entry is added to or removed
// from that array. An entry without a readable id counts as 0, as jsonId reads it.
Json* findEntry(Json& array, const char* idMember, int id)
{
    for (Json& e : array)
        if (e.is_object() && jsonId(e, idMember) == id)
            return &e;
    return nullptr;
}

Json* itemsOf(Json& container, const char* items)
{
    if (!container.is_object())
        return nullptr;
    const auto it = container.find(items);
    return it != container.end() && it->is_array() ? &*it : nullptr;
}

bool isOk(const QString& code)
{
    return code == QLatin1String("ok");
}

// Whether a list reply can be shown: "ok" with a `data` array of objects.
bool usable(const QString& code, const JsonRef& cache)
{
    return isOk(code) && cache && gridpages::listRows(cache.get());
}

// A list that could not be read (no reply, an error status, no JSON, a
// refusal, the wrong shape) leaves a tree that shows something as it is, and
// the list it was built from: a failed load is not an empty project.
bool keepShown(const QString& code, JsonRef& cache, const JsonRef& before, const QTreeWidget& tree)
{
    // With a usable reply the caller rebuilds. With an empty tree nothing shown can be lost, so
    // the caller goes on as well, even after a failure.
    if (usable(code, cache) || tree.topLevelItemCount() == 0)
        return false;
    // The request has already touched the cache. Later moves and deletes patch it by the ids of
    // the shown nodes, so it has to be the list those nodes came from.
    cache = before;
    return true;
}

int parentData(const QTreeWidgetItem* node)
{
    // 0 is also what a folder at the top level carries as its parent id, so the result can be sent
    // to the service and written to the cache as it is.
    return node->parent() ? TProjectTree::nodeData(node->parent()) : 0;
}

bool hasChildContainer(const QTreeWidgetItem* node)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (TProjectTree::isContainer(node->child(i)))
            return true;
    return false;
}

bool isSelfOrBelow(const QTreeWidgetItem* node, const QTreeWidgetItem* dragged)
{
    // Starts at `node` itself, so dropping a node on itself counts too. A target inside the
    // dragged branch would leave the tree together with it and could not take it in.
    for (const QTreeWidgetItem* p = node; p; p = p->parent())
        if (p == dragged)
            return true;
    return false;
}

// Reads back the text that dragOver handed out. Any text other than these three means no position,
// and drop works on from None.
DropPos posFromText(const QString& t)
{
    if (t == QLatin1String("up"))
        return DropPos::Up;
    if (t == QLatin1String("down"))
        return DropPos::Down;
    if (t == QLatin1String("child"))
        return DropPos::Child;
    return DropPos::None;
}

QString moveRequest(TreeKind kind, bool container, TFormHttp& http, const QString& source,
    const QString& parent, const QString& target, const QString& sign)
{
    switch (kind) {
    case TreeKind::Notes:
        return container ? http.NotesFolderChangeParent(source, parent, target, sign)
                         : http.NotesChangeParent(source, parent, target, sign);
    case TreeKind::Db:
        return container ? http.DatabaseChangeParent(source, parent, target, sign)
                         : http.TableChangeParent(source, parent, target, sign);
    case TreeKind::Requirement:
        return container ? http.RequirementFolderChangeParent(source, parent, target, sign)
                         : http.RequirementChangeParent(source, parent, target, sign);
    case TreeKind::Interface:
        return container ? http.InterfacesFolderChangeParent(source, parent, target, sign)
                         : http.InterfacesChangeParent(source, parent, target, sign);
    // Dictionaries have a single request, so `container` plays no part for them.
    case TreeKind::Dictionary: return http.DataDictionaryChangeParent(source, parent, target, sign);
    }
    return {};
}

// Detaches `node` from its parent or from the top level of `tree`.
void detach(TProjectTree& tree, QTreeWidgetItem* node)
{
    // The node is only taken out, not deleted. It belongs to the caller until insertAt or
    // insertChild gives it a new place.
    if (QTreeWidgetItem* p = node->parent())
        p->removeChild(node);
    else
        tree.takeTopLevelItem(tree.indexOfTopLevelItem(node));
}

void insertAt(TProjectTree& tree, QTreeWidgetItem* parent, int index, QTreeWidgetItem* node)
{
    if (parent)
        parent->insertChild(index, node);
    else
        tree.insertTopLevelItem(index, node);
}

int indexIn(TProjectTree& tree, QTreeWidgetItem* node)
{
    return node->parent() ? node->parent()->indexOfChild(node) : tree.indexOfTopLevelItem(node);
}

void collectExpanded(QTreeWidgetItem* node, QList<QTreeWidgetItem*>& out)
{
    if (node->isExpanded())
        out.append(node);
    // Goes on below collapsed nodes too: an expanded folder inside a closed one has a state of its
    // own to keep.
    for (int i = 0; i < node->childCount(); ++i)
        collectExpanded(node->child(i), out);
}

} // namespace

// Fills one notes root from its cache after its list answered `code`.
bool fillNotesRoot(Workspace& ws, TProjectTree& tree, int rootId, const QString& code);

// Returns the slot in the Workspace itself, so callers can patch or replace the held list through
// it. `node` matters for notes alone, whose three roots each have their own list.
JsonRef& treeCache(Workspace& ws, TreeKind kind, QTreeWidgetItem* node)
{
    switch (kind) {
    case TreeKind::Requirement: return ws.gJsonRequirementFolder;
    case TreeKind::Db: return ws.gJsonDb;
    case TreeKind::Interface: return ws.gJsonInterfacesFolder;
    case TreeKind::Dictionary: return ws.gJsonDataDictionary;
    case TreeKind::Notes: break;
    }
    // The root is found by walking up from `node`, so this has to be asked while the node still
    // hangs in its old place: before a move and before a delete.
    switch (TProjectTree::nodeData(treequery::topAncestor(node))) {
    case treerules::NotesPublicRoot: return ws.gJsonNotesFolderPublic;
    case treerules::NotesPrivateRoot: return ws.gJsonNotesFolderPrivate;
    default: return ws.gJsonNotesFolder;
    }
}

bool initDb(Workspace& ws, TFormHttp& http, TProjectTree& tree)
{
    // Taken before the request, because the reply arrives in ws.gJsonDb and keepShown needs the
    // former list to put back.
    const JsonRef before = ws.gJsonDb;
    const QString code = http.DatabaseList();
    if (keepShown(code, ws.gJsonDb, before, tree))
        return false;
    // An unusable reply gets this far only when the tree was empty, so clearing loses nothing.
    tree.clear();
    if (!usable(code, ws.gJsonDb))
        return false;
    treebuild::buildDbTree(tree, *ws.gJsonDb, ws.gTreeDbShowSign);
    // Set only once the tree is built; a failed load leaves the flag as it was.
    ws.hasLoadDb = true;
    return true;
}

bool initInterfaces(Workspace& ws, TFormHttp& http, TProjectTree& tree)
{
    const JsonRef before = ws.gJsonInterfacesFolder;
    const QString code = http.InterfacesFolderList();
    // Same course as initDb: a failed reply returns here with tree and list unchanged, unless the
    // tree was empty.
    if (keepShown(code, ws.gJsonInterfacesFolder, before, tree))
        return false;
    tree.clear();
    if (!usable(code, ws.gJsonInterfacesFolder))
        return false;
    treebuild::buildInterfaceTree(tree, *ws.gJsonInterfacesFolder, ws.gTreeInterfacesShowSign);
    ws.hasLoadInterface = true;
    return true;
}

bool initDataDictionary(Workspace& ws, TFormHttp& http, TProjectTree& tree)
{
    const JsonRef before = ws.gJsonDataDictionary;
    const QString code = http.DataDictionaryList();
    if (keepShown(code, ws.gJsonDataDictionary, before, tree))
        return false;
    tree.clear();
    // The roots are added even when the list failed. From then on the tree has two top nodes, so
    // keepShown also guards it on a later failed load.
    treebuild::addDictionaryRoots(tree);
    const bool ok = usable(code, ws.gJsonDataDictionary);
    if (ok) {
        treebuild::buildDictionaryTree(tree, *ws.gJsonDataDictionary, ws.gTreeDictionaryShowSign);
        ws.hasLoadDictionary = true;
    }
    // Dictionaries hold no nodes: opening the two roots opens everything.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        tree.topLevelItem(i)->setExpanded(true);
    tree.fitColumnOnce();
    return ok;
}

bool initRequirement(Workspace& ws, TFormHttp& http, TProjectTree& tree)
{
    const JsonRef before = ws.gJsonRequirementFolder;
    const QString code = http.RequirementFolderList();
    if (keepShown(code, ws.gJsonRequirementFolder, before, tree))
        return false;
    tree.clear();
    // False here means an empty tree and a list that could not be read, not a project without
    // requirements; an empty but valid list goes on and returns true.
    if (!usable(code, ws.gJsonRequirementFolder))
        return false;
    treebuild::buildRequirementTree(tree, *ws.gJsonRequirementFolder, ws.gTreeRequirementShowSign);
    ws.hasLoadRequirement = true;
    return true;
}

bool initNotes(Workspace& ws, TFormHttp& http, TProjectTree& tree)
{
    const JsonRef before = ws.gJsonNotesFolder;
    const QString code = http.NotesFolderList(ws.gProjectId);
    // The notes tree always holds its three roots: what it showed is the
    // project root's folders.
    const QTreeWidgetItem* projectRoot = treebuild::topNode(tree, treerules::NotesProjectRoot);
    // keepShown is no help here, as it counts top-level nodes and the roots alone would make any
    // failed reply look like shown content.
    if (!usable(code, ws.gJsonNotesFolder) && projectRoot && projectRoot->childCount() > 0) {
        ws.gJsonNotesFolder = before;
        return false;
    }
    tree.clear();
    treebuild::addNotesRoots(tree);
    // The shared and personal roots start unread again: no list is held for
    // what they do not show.
    ws.gJsonNotesFolderPublic = nullptr;
    ws.gJsonNotesFolderPrivate = nullptr;
    // Shares the filling with loadNotesRoot. `code` is handed on because the list has been
    // requested above and must be judged together with its status.
    return fillNotesRoot(ws, tree, treerules::NotesProjectRoot, code);
}

bool loadNotesRoot(Workspace& ws, TFormHttp& http, TProjectTree& tree, int rootId)
{
    QTreeWidgetItem* root = treebuild::topNode(tree, rootId);
    if (!root)
        return false;
    // A reference to the slot, not a copy, so that restoring `before` further down changes the
    // Workspace.
    JsonRef& cache = rootId == treerules::NotesPublicRoot ? ws.gJsonNotesFolderPublic
        : rootId == treerules::NotesPrivateRoot           ? ws.gJsonNotesFolderPrivate
                                                          : ws.gJsonNotesFolder;
    const JsonRef before = cache;
    QString code;
    // The shared and personal notes live in two pseudo-projects of their own.
    switch (rootId) {
    case treerules::NotesPublicRoot:
        code = http.NotesFolderListPublic(QStringLiteral("pm000000000000000001"));
        break;
    case treerules::NotesPrivateRoot:
        code = http.NotesFolderListPrivate(QStringLiteral("pm000000000000000000"));
        break;
    default: code = http.NotesFolderList(ws.gProjectId); break;
    }
    // A root with nothing below it goes on even after a failure: fillNotesRoot then opens it empty
    // and returns false.
    if (!usable(code, cache) && root->childCount() > 0) {
        cache = before;
        return false;
    }
    return fillNotesRoot(ws, tree, rootId, code);
}

bool fillNotesRoot(Workspace& ws, TProjectTree& tree, int rootId, const QString& code)
{
    QTreeWidgetItem* root = treebuild::topNode(tree, rootId);
    if (!root)
        return false;
    // The old folders go before the reply is judged. Both callers have already returned if a
    // failed reply would have cost shown content.
    qDeleteAll(root->takeChildren());
    JsonRef* cache = &ws.gJsonNotesFolder;
    if (rootId == treerules::NotesPublicRoot)
        cache = &ws.gJsonNotesFolderPublic;
    else if (rootId == treerules::NotesPrivateRoot)
        cache = &ws.gJsonNotesFolderPrivate;
    const bool ok = usable(code, *cache);
    if (ok) {
        treebuild::fillNotesRoot(root, **cache, rootId);
        // One flag serves all three roots: whichever is filled first sets it.
        ws.hasLoadNotes = true;
    }
    // Opened on failure as well, so an unread root looks the same as an empty one and only the
    // return value tells them apart.
    root->setExpanded(true);
    return ok;
}

bool dragOver(TreeKind kind, TProjectTree& tree, QTreeWidgetItem* target, const QPoint& pos,
    QString& dropType, Qt::CursorShape& cursor)
{
    // Set first, so that an early return does not leave the position of the node the mouse was
    // over before.
    dropType = treerules::dropTypeText(DropPos::None);
    QTreeWidgetItem* dragged = tree.Selected();
    if (!target || !dragged)
        return false;
    const DropPos where = treerules::dropPosition(tree.labelRect(target), pos, kind != TreeKind::Dictionary);
    dropType = treerules::dropTypeText(where);
    // A refusal leaves `cursor` as the caller passed it, while `dropType` already holds the
    // position; the return value decides whether the drop may happen.
    if (!dropAccepted(kind, dragged, target, where))
        return false;
    cursor = where == DropPos::Up || where == DropPos::Down ? Qt::SplitVCursor : Qt::DragMoveCursor;
    return true;
}

bool dropAccepted(TreeKind kind, QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropPos where)
{
    if (!target || !dragged)
        return false;
    // Reduces the two nodes to plain facts, so that the rules for each kind of tree can be decided
    // without any widget.
    treerules::DragNodes n;
    n.draggedContainer = TProjectTree::isContainer(dragged);
    n.draggedLevel = TProjectTree::nodeLevel(dragged);
    n.draggedHasChildContainer = hasChildContainer(dragged);
    n.targetContainer = TProjectTree::isContainer(target);
    n.targetLevel = TProjectTree::nodeLevel(target);
    n.targetIsParent = target == dragged->parent();
    n.targetIsSelfOrBelow = isSelfOrBelow(target, dragged);
    // Two top-level nodes both have a null parent and so count as having the same one.
    n.sameParent = target->parent() == dragged->parent();
    n.sameRoot = treequery::topAncestor(target) == treequery::topAncestor(dragged);
    return treerules::acceptDrop(kind, n, where);
}

bool patchMovedContainer(Json& cache, TreeKind kind, int sourceId, int newParentId)
{
    Json* data = dataOf(cache);
    if (!data)
        return false;
    // Only the parent id is rewritten and the entry keeps its position in the array. The builders
    // find folders by parent id, so a rebuild puts it, with its content, under the new parent.
    Json* entry = findEntry(*data, treerules::cacheShape(kind).containerId, sourceId);
    if (!entry)
        return false;
    (*entry)["pareantid"] = QString::number(newParentId).toStdString();
    return true;
}

bool patchMovedItem(Json& cache, TreeKind kind, int sourceId, int oldParentId, int newParentId)
{
    // A move within one folder changes only the order, which is not recorded here, so the cache
    // counts as up to date.
    if (oldParentId == newParentId)
        return true;
    const treerules::CacheShape shape = treerules::cacheShape(kind);
    Json* data = dataOf(cache);
    if (!data)
        return false;
    // Both pointers lead into the same `data` array. They stay valid to the end because only the
    // item arrays inside the entries grow or shrink, not `data`.
    Json* from = findEntry(*data, shape.containerId, oldParentId);
    Json* to = findEntry(*data, shape.containerId, newParentId);
    Json* fromItems = from ? itemsOf(*from, shape.items) : nullptr;
    // The old parent must have an item array to take from. The new one may lack it, as an empty
    // array is made for it below.
    if (!fromItems || !to)
        return false;
    auto item = fromItems->begin();
    while (item != fromItems->end() && !(item->is_object() && jsonId(*item, shape.itemId) == sourceId))
        ++item;
    if (item == fromItems->end())
        return false;
    // Build the new entry first, so that a lacking member changes nothing.
    int count = 0;
    const char* const* members = treerules::movedItemMembers(kind, count);
    Json moved = Json::object();
    for (int i = 0; i < count; ++i) {
        if (!item->contains(members[i]))
            return false;
        // The new entry holds the listed members only, each as text. Anything else the old entry
        // carried is dropped.
        moved[members[i]] = jsonText(*item, members[i]).toStdString();
    }
    // `item` is invalid after this, which is fine because `moved` already has its own copy of the
    // texts.
    fromItems->erase(item);
    // Operator [] adds a missing member as null, and the check below turns that into an array:
    // this is how a folder without items gets its first one.
    Json& toItems = (*to)[shape.items];
    if (!toItems.is_array())
        toItems = Json::array();
    toItems.push_back(std::move(moved));
    return true;
}

void moveNode(
    TreeKind kind, TProjectTree& tree, QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropPos pos)
{
    if (pos == DropPos::None || !dragged || !target)
        return;
    // A QTreeWidgetItem loses its expanded state when it leaves the tree, so the open nodes of the
    // branch are noted first.
    QList<QTreeWidgetItem*> expanded;
    collectExpanded(dragged, expanded);
    // Has to come before indexIn, because taking out an earlier sibling shifts the target. With A,
    // B, C and A dropped below C, C is then at 1 and A goes in at 2, giving B, C, A. An index
    // taken before would be one too far.
    detach(tree, dragged);
    switch (pos) {
    case DropPos::Up: insertAt(tree, target->parent(), indexIn(tree, target), dragged); break;
    case DropPos::Down: insertAt(tree, target->parent(), indexIn(tree, target) + 1, dragged); break;
    case DropPos::Child: {
        // The end is the default: it serves containers, tables, and items whose target holds no
        // sub-folder.
        int at = target->childCount();
        // Items gather above the sub-folders, except among the tables of a database.
        if (kind != TreeKind::Db && !TProjectTree::isContainer(dragged))
            for (int i = 0; i < target->childCount(); ++i)
                if (TProjectTree::isContainer(target->child(i))) {
                    // Position of the first sub-folder, so the item becomes the last one above it:
                    // with two items and then a folder, it goes in at 2.
                    at = i;
                    break;
                }
        target->insertChild(at, dragged);
        break;
    }
    case DropPos::None: break;
    }
    // Only now, since setExpanded has no effect on a node that is in no tree.
    for (QTreeWidgetItem* node : expanded)
        node->setExpanded(true);
}

// The order is request, held list, tree. Every return before Moved leaves the nodes where they
// were, so the tree shows a move only when the service has confirmed it.
DropOutcome drop(TreeKind kind, Workspace& ws, TFormHttp& http, TProjectTree& tree, QTreeWidgetItem* target,
    const QString& dropType, DropPlan* plan)
{
    QTreeWidgetItem* dragged = tree.Selected();
    if (!target || !dragged)
        return DropOutcome::NotSent;
    const DropPos pos = posFromText(dropType);
    const bool container = TProjectTree::isContainer(dragged);
    const int sourceId = TProjectTree::nodeData(dragged);
    const int targetId = TProjectTree::nodeData(target);
    const int oldParentId = parentData(dragged);
    // Dropped into a target, the node gets the target as parent; dropped above or below it, the
    // two become siblings and share the target's parent, 0 at the top. Dictionaries take the
    // second way for every position.
    const int newParentId = kind != TreeKind::Dictionary && pos == DropPos::Child
        ? TProjectTree::nodeData(target)
        : parentData(target);
    const QString sign = treerules::orderSign(
        container, TProjectTree::isContainer(target), pos, kind == TreeKind::Dictionary);
    // No sign means that this pair of nodes and position has no request to express it, so nothing
    // is sent and `plan` stays untouched.
    if (sign.isEmpty())
        return DropOutcome::NotSent;
    // Filled before the request goes out, so the caller still knows what was attempted when the
    // answer is missing or the node is gone.
    if (plan)
        *plan = { container, sourceId, TProjectTree::isContainer(target), targetId, newParentId, pos,
            TProjectTree::nodeData(treequery::topAncestor(dragged)) };

    const QString code = moveRequest(kind, container, http, QString::number(sourceId),
        QString::number(newParentId), QString::number(targetId), sign);
    // No readable answer does not mean no move: the service may have carried it out, and only its
    // list can tell.
    if (code.isEmpty())
        return DropOutcome::Unanswered;
    // Another user removed the item or where it was dropped: only a read of
    // the tree shows what is left.
    if (code == QLatin1String("212"))
        return DropOutcome::Gone;
    if (!isOk(code)) {
        // Refused is the one outcome that brings its own message; for the others the caller has to
        // speak.
        Dialogs::message(QStringLiteral("移动节点失败"));
        return DropOutcome::Refused;
    }

    if (JsonRef& cache = treeCache(ws, kind, dragged)) {
        if (kind == TreeKind::Dictionary) {
            // The parent stays, so only the order number is updated. A dictionary not found in the
            // list is no obstacle, and its node is moved all the same.
            if (Json* data = dataOf(*cache))
                if (Json* entry = findEntry(*data, "datadictionaryid", sourceId))
                    (*entry)["ordernumber"] = QString::number(ws.newOrderNumber).toStdString();
        } else if (container) {
            // Databases stand at the top and have no parent id to rewrite, so their move leaves
            // the list alone. Unfollowed means the service has moved the node while list and tree
            // both still show the old place; they agree with each other but need a new read.
            if (kind != TreeKind::Db && !patchMovedContainer(*cache, kind, sourceId, newParentId))
                return DropOutcome::Unfollowed;
        } else if (!patchMovedItem(*cache, kind, sourceId, oldParentId, newParentId)) {
            return DropOutcome::Unfollowed;
        }
    } else if (kind != TreeKind::Dictionary) {
        // No held list to take the move.
        return DropOutcome::Unfollowed;
    }

    tree.setUpdatesEnabled(false);
    // Drawing is switched back on at every way out of the function, so the tree cannot stay
    // frozen.
    const auto release = qScopeGuard([&] { tree.setUpdatesEnabled(true); });
    moveNode(kind, tree, dragged, target, pos);
    // Taking the node out can move the selection elsewhere, and the other operations here act on
    // the selected node.
    tree.setSelected(dragged);
    return DropOutcome::Moved;
}

bool dragDrop(TreeKind kind, Workspace& ws, TFormHttp& http, TProjectTree& tree, QTreeWidgetItem* target,
    const QString& dropType, bool* unfollowed)
{
    const DropOutcome outcome = drop(kind, ws, http, tree, target, dropType);
    // Refused is missing because drop has already shown this message for it; without the exception
    // the user would see it twice.
    if (outcome == DropOutcome::Unanswered || outcome == DropOutcome::Gone)
        Dialogs::message(QStringLiteral("移动节点失败"));
    // True when the tree may no longer match the service and the caller should read the list. Gone
    // is reported by the message alone.
    if (unfollowed)
        *unfollowed = outcome == DropOutcome::Unanswered || outcome == DropOutcome::Unfollowed;
    return outcome == DropOutcome::Moved;
}

bool removeFlat(Json& cache, const char* idMember, int id)
{
    Json* data = dataOf(cache);
    if (!data)
        return false;
    for (auto it = data->begin(); it != data->end(); ++it)
        if (it->is_object() && jsonId(*it, idMember) == id) {
            // Erasing invalidates the iterator, so the loop ends here and only the first match
            // goes. Entries that name this id as their parent stay in the list.
            data->erase(it);
            return true;
        }
    return false;
}

void removeNested(
    Json& cache, const char* containerMember, int parentId, const char* items, const char* itemMember, int id)
{
    Json* data = dataOf(cache);
    if (!data)
        return;
    // Does not stop at the first container with the id: where a container is listed twice, the
    // item is removed from both.
    for (Json& container : *data) {
        if (!container.is_object() || jsonId(container, containerMember) != parentId)
            continue;
        if (Json* list = itemsOf(container, items))
            for (auto it = list->begin(); it != list->end(); ++it)
                if (it->is_object() && jsonId(*it, itemMember) == id) {
                    list->erase(it);
                    // Needed because `it` is invalid after the erase. The loop over the containers
                    // goes on.
                    break;
                }
    }
}

bool runDelete(DeleteOp op, Workspace& ws, TFormHttp& http, TProjectTree& tree,
    const std::function<void()>& beforeRemove, const std::function<void()>& refresh, bool* unanswered,
    bool* gone)
{
    // Both flags are cleared before the first return, so a cancelled delete does not leave the
    // caller an old value.
    if (unanswered)
        *unanswered = false;
    if (gone)
        *gone = false;
    QTreeWidgetItem* node = tree.Selected();
    if (!node || op == DeleteOp::None)
        return false;
    // Level 0 holds the two fixed roots of the dictionary tree, which are no dictionaries and
    // cannot be deleted.
    if (op == DeleteOp::Dictionary && TProjectTree::nodeLevel(node) < 1)
        return false;
    if (!Dialogs::askYesNo(QStringLiteral("确定要删除吗？"), QString(), Dialogs::Icon::Warning))
        return false;

    // Read while the node exists: these values are used for the request and then again for
    // patching the held list.
    const int id = TProjectTree::nodeData(node);
    const QString sid = QString::number(id);
    const int parentId = parentData(node);
    // Notes deletes must name the project they belong to, and which one that is depends on the
    // root the selection stands under.
    const QString notesProject = treequery::getCurrentNotesProjectId(tree, ws.gProjectId);
    QString code;
    switch (op) {
    case DeleteOp::Db: code = http.DatabaseDelete(sid); break;
    case DeleteOp::Table: code = http.TableDelete(sid); break;
    case DeleteOp::InterfaceFolder: code = http.InterfacesFolderDelete(sid); break;
    case DeleteOp::Interface: code = http.InterfacesDelete(sid); break;
    case DeleteOp::Dictionary: code = http.DataDictionaryDelete(sid); break;
    case DeleteOp::RequirementFolder: code = http.RequirementFolderDelete(sid); break;
    case DeleteOp::Requirement: code = http.RequirementDelete(sid); break;
    case DeleteOp::NotesFolder: code = http.NotesFolderDelete(notesProject, sid); break;
    case DeleteOp::Notes: code = http.NotesDelete(notesProject, sid); break;
    case DeleteOp::None: return false;
    }
    // Without an `unanswered` pointer an empty code falls through to the failure message below.
    // The same holds for "212" without `gone`.
    if (code.isEmpty() && unanswered) {
        // The service may have taken the delete: the caller reads the list
        // before it says anything.
        *unanswered = true;
        return false;
    }
    if (code == QLatin1String("212") && gone) {
        // Another user deleted it: the caller reads the list to show so.
        *gone = true;
        return false;
    }
    if (!isOk(code)) {
        Dialogs::message(treerules::deleteFailureText(op, code));
        return false;
    }

    // Says where the entry lies in the held list. A dictionary counts as a container because its
    // entries stand directly in "data", so removeFlat handles it.
    const bool container = op == DeleteOp::Db || op == DeleteOp::InterfaceFolder || op == DeleteOp::Dictionary
        || op == DeleteOp::RequirementFolder || op == DeleteOp::NotesFolder;
    const TreeKind kind = op == DeleteOp::Db || op == DeleteOp::Table      ? TreeKind::Db
        : op == DeleteOp::InterfaceFolder || op == DeleteOp::Interface     ? TreeKind::Interface
        : op == DeleteOp::Dictionary                                       ? TreeKind::Dictionary
        : op == DeleteOp::RequirementFolder || op == DeleteOp::Requirement ? TreeKind::Requirement
                                                                           : TreeKind::Notes;
    const treerules::CacheShape shape = treerules::cacheShape(kind);
    // Before the node is deleted, since treeCache walks up from it. Without a held list there is
    // nothing to patch and the node is removed all the same.
    if (JsonRef& cache = treeCache(ws, kind, node)) {
        if (container)
            removeFlat(*cache, shape.containerId, id);
        else
            removeNested(*cache, shape.containerId, parentId, shape.items, shape.itemId, id);
    }

    // Called while the node is still in the tree and its data can be read; `refresh` runs once it
    // is gone.
    if (beforeRemove)
        beforeRemove();
    // The destructor takes the node out of its tree and deletes everything below it, so pointers
    // into this branch are dangling from here on.
    delete node;
    if (refresh)
        refresh();
    return true;
}

bool runBase(TreeKind kind, TFormHttp& http, TProjectTree& tree, bool* unanswered)
{
    if (unanswered)
        *unanswered = false;
    QTreeWidgetItem* node = tree.Selected();
    const int image = treerules::baseImageFor(kind, node != nullptr, TProjectTree::nodeImage(node));
    // A negative picture means there is nothing to publish for this selection, and that is settled
    // before the user is asked.
    if (image < 0)
        return false;
    if (!Dialogs::askYesNo(QStringLiteral("确定要发布基线吗？"), QString(), Dialogs::Icon::Warning))
        return false;
    const QString id = QString::number(TProjectTree::nodeData(node));
    const QString code = kind == TreeKind::Db ? http.TableBase(id)
        : kind == TreeKind::Interface         ? http.InterfacesBase(id)
                                              : http.DataDictionaryBase(id);
    // No reply that could be read: the service may have published it, and
    // only its list tells; the caller reads it before saying anything.
    if (code.isEmpty() && unanswered) {
        *unanswered = true;
        return false;
    }
    if (!isOk(code)) {
        Dialogs::message(treerules::baseFailureText(code));
        return false;
    }
    // Only the picture changes here. The held list keeps its former "base" and "basetime", which
    // is what heldBaseMark reads until the list is replaced.
    TProjectTree::setNodeImage(node, image);
    return true;
}

std::optional<BaseMark> heldBaseMark(Workspace& ws, TreeKind kind, int id)
{
    const Json* data = gridpages::listRows(treeCache(ws, kind).get());
    if (!data)
        return std::nullopt;
    const treerules::CacheShape shape = treerules::cacheShape(kind);
    const auto mark = [](const Json& item) {
        // A missing "base" reads as not published and a missing "basetime" as an empty text.
        return BaseMark { jsonText(item, "base") == QLatin1String("1"), jsonText(item, "basetime") };
    };
    for (const Json& container : *data) {
        // A kind without an items member keeps its items directly in the list, so each element is
        // itself the candidate and there is nothing to look into.
        if (!*shape.items) {
            if (container.is_object() && jsonId(container, shape.containerId) == id)
                return mark(container);
            continue;
        }
        if (!container.is_object())
            continue;
        const auto items = container.find(shape.items);
        if (items != container.end() && items->is_array())
            for (const Json& item : *items)
                if (item.is_object() && jsonId(item, shape.itemId) == id)
                    return mark(item);
    }
    // Not found is kept apart from found but unpublished, which gives a BaseMark whose first
    // member is false.
    return std::nullopt;
}

} // namespace treeops
