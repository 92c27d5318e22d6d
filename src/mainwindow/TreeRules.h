#pragma once

#include <QRect>
#include <QString>

// Rules of the project trees that need no widget: labels, drop positions and
// acceptance, order signs, delete and baseline choices, failure texts.
namespace treerules {

// The five project trees.
enum class TreeKind { Requirement, Db, Interface, Dictionary, Notes };

// Fixed ids of the roots.
constexpr int DictionaryStaticRoot = 999999998;
constexpr int DictionaryDynamicRoot = 999999999;
constexpr int NotesProjectRoot = 0;
constexpr int NotesPublicRoot = 999999999;
constexpr int NotesPrivateRoot = 999999998;

// An item label by the tree's mode: "code", "codename", "namecode", anything
// else the name alone. `name` is already decoded.
QString itemLabel(const QString& mode, const QString& code, const QString& name);
// The requirement tree knows "namecode" only; every other mode shows the name.
QString requirementLabel(const QString& mode, const QString& code, const QString& name);

// Image of a table: 6 when published and changed since ("updatetime" sorts
// after "basetime"), 1 otherwise.
int tableImage(const QString& base, const QString& updatetime, const QString& basetime);

// Told when a read before a change shows something else below the chosen
// item than the tree showed: the user chooses again on what is now shown.
inline const QString kChangedBelow = QStringLiteral("所选节点下的内容已被修改，请查看后重新选择！");

enum class DropPos { None, Up, Down, Child };
QString dropTypeText(DropPos pos); // "none", "up", "down", "child"

// Where a drop at `pt` lands on a node whose text occupies `label`: above or
// below while the pointer is left of the text (over the indent, button or
// picture) in the upper or lower half, onto the node over the text.
DropPos dropPosition(const QRect& label, const QPoint& pt, bool childAllowed);

// What the acceptance rules need to know of the dragged node and the target.
struct DragNodes {
    bool draggedContainer = false;
    int draggedLevel = 0;
    bool draggedHasChildContainer = false; // a folder with sub-folders
    bool targetContainer = false;
    int targetLevel = 0;
    bool targetIsParent = false; // the target is the dragged node's parent
    bool targetIsSelfOrBelow = false; // the dragged node itself or a descendant
    bool sameParent = false; // both have the same parent node
    bool sameRoot = false; // both have the same top-level ancestor
};

// Whether `tree` takes the drop. Besides the common rules it refuses the drops
// whose result no rebuild would show: a note straight under a notes root, a
// folder beside a notes root, an interface folder below the second level, a
// database inside a database.
bool acceptDrop(TreeKind tree, const DragNodes& n, DropPos pos);

// "dec", "add" or "max", or empty for a combination no accepted drop has.
QString orderSign(bool draggedContainer, bool targetContainer, DropPos pos, bool dictionary);

// The area whose "u" sign guards changes in the tree.
QString rightsArea(TreeKind tree);

// The delete a selected node calls for (by key or menu); None for no
// selection, a root or a level the tree has no delete for.
enum class DeleteOp {
    None,
    Db,
    Table,
    InterfaceFolder,
    Interface,
    Dictionary,
    RequirementFolder,
    Requirement,
    NotesFolder,
    Notes
};
DeleteOp deleteKeyOp(TreeKind tree, bool hasSelection, int level, int image);

// The message for a failed delete's reply code.
QString deleteFailureText(DeleteOp op, const QString& code);
// The message for a failed baseline publication.
QString baseFailureText(const QString& code);

// The image a published node gets, or -1 when the selected node is not an
// item that the tree publishes (tables, interfaces, dictionaries).
int baseImageFor(TreeKind tree, bool hasSelection, int image);

// Container id member, items array and item id member of each cache.
struct CacheShape {
    const char* containerId;
    const char* items;
    const char* itemId;
};
CacheShape cacheShape(TreeKind tree);

// The members copied, in order, when an item moves to another container.
const char* const* movedItemMembers(TreeKind tree, int& count);

} // namespace treerules
