#pragma once

#include "service/JsonText.h"

#include "controls/ProjectTree.h"
#include "mainwindow/TreeRules.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

// Fill the project trees from the cached list replies. Every builder adds to
// the tree as it is; the callers clear it first. Malformed elements (not an
// object) are passed over; a missing member reads as an empty text, and in
// the main window's trees a missing or non-numeric id as 0. Folders are placed at most once each, so a reply
// whose folders repeat an id or name themselves as parent cannot loop.
// Node data holds the id whole; an id the tree cannot carry (NodeIds) leaves
// its element out, with everything below it, rather than showing it under a
// wrong id.
namespace treebuild {

using Json = nlohmann::ordered_json;

// A member as text: a string as it is, a number as its decimal text, else "".
using ::jsonText;
// A member read as text and converted to an integer, whole; 0 when it is
// not one.
qint64 jsonId(const Json& object, const char* member);

// The ids a tree's nodes carry. The main window's trees: those that fit the
// 32-bit integer its handlers and dialogs read node data as. An import's
// trees: the parent project's ids whole, which only go back to the service
// as text.
enum class NodeIds { Int32, Whole };
// The id of `member` as node data of such a tree, or nullopt when the tree
// cannot carry it: a decimal id beyond its range, or, for an item of an
// import's tree (whose id goes back to the parent project), an id that is
// missing or no whole number; elsewhere those read as 0.
std::optional<qint64> nodeIdOf(const Json& object, const char* member, NodeIds ids);

// Databases at the top, their tables below.
void buildDbTree(QTreeWidget& tree, const Json& reply, const QString& mode, NodeIds ids = NodeIds::Int32);
// Top folders, below each its sub-folders (each with its interfaces), then its
// own interfaces; with `interfacesFirst` (the import's order) a top folder's
// own interfaces come before its sub-folders. Deeper folders are not shown.
void buildInterfaceTree(QTreeWidget& tree, const Json& reply, const QString& mode,
    bool interfacesFirst = false, NodeIds ids = NodeIds::Int32);
// The two roots "字典" and "动态字典".
void addDictionaryRoots(TProjectTree& tree);
// Dictionaries under the roots added before ("type" "1" under the dynamic root).
void buildDictionaryTree(TProjectTree& tree, const Json& reply, const QString& mode);
// Folders nested to any depth; within a folder its requirements, then its
// sub-folders.
void buildRequirementTree(
    QTreeWidget& tree, const Json& reply, const QString& mode, NodeIds ids = NodeIds::Int32);

// The three notes roots, in their order.
void addNotesRoots(TProjectTree& tree);
// The first top-level node whose data is `id`, or null.
QTreeWidgetItem* topNode(QTreeWidget& tree, int id);
// Replaces the content of `root` with the folders whose "pareantid" is
// `rootId` and everything below them: sub-folders first, then the notes.
void fillNotesRoot(QTreeWidgetItem* root, const Json& reply, int rootId);

// Gives the first node whose data is `id` the label `sName`.
void changeTreeName(QTreeWidget& tree, int id, const QString& sName);
// Gives the label to the first item (not a container) whose parent's data is
// `pareantId` and whose own data is `id`.
void changeTreeName2(QTreeWidget& tree, int pareantId, int id, const QString& sName);

// Relabels every item of the tree from the cache by the mode; nothing moves.
void relabelDbTree(QTreeWidget& tree, const Json& reply, const QString& mode);
void relabelInterfaceTree(QTreeWidget& tree, const Json& reply, const QString& mode);
void relabelDictionaryTree(QTreeWidget& tree, const Json& reply, const QString& mode);
void relabelRequirementTree(QTreeWidget& tree, const Json& reply, const QString& mode);

// Where every node below `under` (the whole tree when null) stands, one
// line each, sorted: "c:<id> in c:<parent id>" for a container, "i:<id> in
// ..." for an item, "top" for no parent. Labels, pictures and the order of
// siblings are left out: a tree and the held list it shows compare equal
// when every item stands under its own parent.
QStringList placement(const QTreeWidget& tree, const QTreeWidgetItem* under = nullptr);
// The placement of the tree that `list` builds: for the notes tree, of the
// content of root `notesRoot` (the root's own line left out).
QStringList heldPlacement(treerules::TreeKind kind, const Json& list, int notesRoot = 0);

} // namespace treebuild
