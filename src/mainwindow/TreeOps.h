#pragma once

#include "controls/ProjectTree.h"
#include "mainwindow/TreeRules.h"
#include "service/Workspace.h"

#include <functional>
#include <optional>

class TFormHttp;

// What the main window does with its project trees: loading them from the
// service, dragging nodes to a new place, deleting and publishing items. Each
// works on the workspace, the service client and the tree it is given.
namespace treeops {

using Json = nlohmann::ordered_json;
using treerules::DeleteOp;
using treerules::DropPos;
using treerules::TreeKind;

// Rebuild one tree from the service; true when the list answered "ok" with
// rows that can be shown (the page's load flag is then set). A list that
// cannot be shown leaves a tree that shows something, and its cached list, as
// they were.
bool initDb(Workspace& ws, TFormHttp& http, TProjectTree& tree);
bool initInterfaces(Workspace& ws, TFormHttp& http, TProjectTree& tree);
bool initDataDictionary(Workspace& ws, TFormHttp& http, TProjectTree& tree);
bool initRequirement(Workspace& ws, TFormHttp& http, TProjectTree& tree);
// The three notes roots, then the project root's content.
bool initNotes(Workspace& ws, TFormHttp& http, TProjectTree& tree);
// Reloads one notes root (0, 999999999 or 999999998) and expands it.
bool loadNotesRoot(Workspace& ws, TFormHttp& http, TProjectTree& tree, int rootId);

// The cache that holds the tree's list; for the notes tree the cache of the
// root that `node` lies under.
JsonRef& treeCache(Workspace& ws, TreeKind kind, QTreeWidgetItem* node = nullptr);

// Drag-over: the position (also left in `dropType`) and whether the selected
// node may be dropped there; `cursor` gets the shape to show.
bool dragOver(TreeKind kind, TProjectTree& tree, QTreeWidgetItem* target, const QPoint& pos,
    QString& dropType, Qt::CursorShape& cursor);
// Whether the drag-over rules take `dragged` dropped on `target` at `where`.
bool dropAccepted(TreeKind kind, QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropPos where);
// What came of a drop.
enum class DropOutcome {
    NotSent, // no target or no selection, or a combination no drop has
    Refused, // the service answered another code: "移动节点失败" is shown, nothing moved
    Moved, // stored, and the held list and the tree moved with it
    Unanswered, // no reply that could be read: the service may hold the move
    Unfollowed, // stored, but the held list cannot take it: nothing moved here
    Gone, // "212": the item or its target is no longer stored; nothing said, nothing moved
};

// What a drop asked for, to find the moved node again after a read.
struct DropPlan {
    bool container = false; // the dragged node is a container
    int sourceId = 0;
    bool targetContainer = false;
    int targetId = 0;
    int newParentId = 0;
    DropPos pos = DropPos::None;
    int rootId = 0; // the notes root both lie under
};

// Drop of the selected node on `target` at the position of the last
// drag-over: the move request, then on "ok" the cache patch and the node's
// move. A code other than "ok" shows "移动节点失败"; no readable reply shows
// nothing, as only a read of the tree tells whether the move was stored. A
// cache that cannot be patched (an entry missing or lacking a member) leaves
// the node where the unchanged cache has it.
DropOutcome drop(TreeKind kind, Workspace& ws, TFormHttp& http, TProjectTree& tree, QTreeWidgetItem* target,
    const QString& dropType, DropPlan* plan = nullptr);
// As drop(), telling "移动节点失败" for no readable reply and for "212" too.
// True when moved.
// `unfollowed`, when given, tells whether the service may hold a move the
// tree does not show.
bool dragDrop(TreeKind kind, Workspace& ws, TFormHttp& http, TProjectTree& tree, QTreeWidgetItem* target,
    const QString& dropType, bool* unfollowed = nullptr);

// Cache patches after a move; false (and nothing changed) when an entry is
// missing or lacks a member.
bool patchMovedContainer(Json& cache, TreeKind kind, int sourceId, int newParentId);
bool patchMovedItem(Json& cache, TreeKind kind, int sourceId, int oldParentId, int newParentId);
// Moves the dragged node beside or into the target as the drop position says.
void moveNode(
    TreeKind kind, TProjectTree& tree, QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropPos pos);

// Removes the first element of "data" whose `idMember` is `id`.
bool removeFlat(Json& cache, const char* idMember, int id);
// In every element of "data" whose `containerMember` is `parentId`, removes the
// first element of `items` whose `itemMember` is `id`.
void removeNested(Json& cache, const char* containerMember, int parentId, const char* items,
    const char* itemMember, int id);

// Deletes the selected item after the question "确定要删除吗？". On "ok": the
// cache patch, `beforeRemove`, the node's removal, then `refresh` (the page's
// loader). Otherwise the failure message. True when deleted. With
// `unanswered` given, a delete whose reply could not be read says nothing and
// sets it: only a read of the list tells whether the item is gone. With
// `gone` given, a delete answered "212" (the item no longer exists) says
// nothing and sets it: the caller shows the tree as stored.
bool runDelete(DeleteOp op, Workspace& ws, TFormHttp& http, TProjectTree& tree,
    const std::function<void()>& beforeRemove, const std::function<void()>& refresh,
    bool* unanswered = nullptr, bool* gone = nullptr);
// Publishes the selected table, interface or dictionary after the question
// "确定要发布基线吗？" and marks its node; any other selection does nothing.
// A reply that cannot be read (none came) is not told when `unanswered` is
// given: it is set, and the caller reads the list to learn what is stored.
bool runBase(TreeKind kind, TFormHttp& http, TProjectTree& tree, bool* unanswered = nullptr);

// Whether the held list of a tree has the table, interface or dictionary
// `id` published, and when; nothing when the list does not hold it.
struct BaseMark {
    bool published = false;
    QString basetime;
    bool operator==(const BaseMark&) const = default;
};
std::optional<BaseMark> heldBaseMark(Workspace& ws, TreeKind kind, int id);

} // namespace treeops
