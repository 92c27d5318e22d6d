/*
 * Decides, without touching a widget, what the project trees show and which drops, deletes and
 * publications they take. All input comes as arguments: strings, levels, rectangles and image
 * numbers, where image 0 stands for a folder or root in the trees that test it. For a drag, the
 * DropPos from dropPosition() is what acceptDrop() and orderSign() work on. For a delete, the
 * DeleteOp from deleteKeyOp() picks the text in deleteFailureText(). No state is kept between
 * calls.
 */
#include "mainwindow/TreeRules.h"

#include <cmath>
#include <iterator>

namespace treerules {

// With code "A1" and name "Users", "codename" gives "A1 Users" and "namecode" gives "Users A1".
// The mode is compared case-sensitively, so "Code" falls through to the name alone.
QString itemLabel(const QString& mode, const QString& code, const QString& name)
{
    if (mode == QLatin1String("code"))
        return code;
    if (mode == QLatin1String("codename"))
        return code + QLatin1Char(' ') + name;
    if (mode == QLatin1String("namecode"))
        return name + QLatin1Char(' ') + code;
    return name;
}

QString requirementLabel(const QString& mode, const QString& code, const QString& name)
{
    return mode == QLatin1String("namecode") ? name + QLatin1Char(' ') + code : name;
}

int tableImage(const QString& base, const QString& updatetime, const QString& basetime)
{
    // The times are compared as text, so the order is right only while both use the same
    // fixed-width format: "9" would sort after "10". Equal times give 1.
    return base == QLatin1String("1") && QString::compare(updatetime, basetime, Qt::CaseSensitive) > 0 ? 6
                                                                                                       : 1;
}

QString dropTypeText(DropPos pos)
{
    switch (pos) {
    case DropPos::Up: return QStringLiteral("up");
    case DropPos::Down: return QStringLiteral("down");
    case DropPos::Child: return QStringLiteral("child");
    case DropPos::None: break;
    }
    return QStringLiteral("none");
}

DropPos dropPosition(const QRect& label, const QPoint& pt, bool childAllowed)
{
    // Edges as the pointer sees them: the bottom edge lies just below the last
    // pixel row. Half the height rounds halves to the even integer.
    const int top = label.top();
    const int bottom = label.top() + label.height();
    // An odd height can leave a dead row in the middle. With top 100 and height 17, half is 8 (8.5
    // goes to even): above 108 is Up, below 109 is Down, and 108 and 109 give None. With height
    // 19, half is 10 and no row is left over.
    const int half = int(std::nearbyint((bottom - top) / 2.0));
    if (pt.x() < label.left()) {
        if (pt.y() < top + half)
            return DropPos::Up;
        if (pt.y() > bottom - half)
            return DropPos::Down;
        return DropPos::None;
    }
    // Only x has been tested to get here, so the space to the right of the text counts as the text
    // too.
    return childAllowed ? DropPos::Child : DropPos::None;
}

bool acceptDrop(TreeKind tree, const DragNodes& n, DropPos pos)
{
    // A node dropped into its own subtree would be cut off from the root in a loop. Its own parent
    // is refused for every position, including Up and Down beside that parent.
    if (n.targetIsParent || n.targetIsSelfOrBelow)
        return false;
    // Dictionaries are only reordered among siblings, and the roots at level 0 neither move nor
    // serve as targets. `pos` is not looked at, so None passes too; orderSign() answers it with
    // "max".
    if (tree == TreeKind::Dictionary)
        return n.draggedLevel > 0 && n.targetLevel > 0 && n.sameParent;

    bool ok = false;
    // A container takes both kinds as children. Beside a node only the same kind may land, so
    // folders and items never mix in one ordering. None leaves `ok` false.
    if (pos == DropPos::Child)
        ok = n.targetContainer;
    else if (pos == DropPos::Up || pos == DropPos::Down)
        ok = (n.draggedContainer && n.targetContainer)
            || (!n.draggedContainer && !n.targetContainer && n.targetLevel > 0);
    if (!ok)
        return false;

    switch (tree) {
    case TreeKind::Notes:
        if (!n.sameRoot)
            return false;
        // The loaders show notes only inside folders and folders only below a root.
        if (!n.draggedContainer && pos == DropPos::Child && n.targetLevel == 0)
            return false;
        if (n.draggedContainer && pos != DropPos::Child && n.targetLevel == 0)
            return false;
        break;
    case TreeKind::Interface:
        // The tree shows folders on two levels only.
        if (n.draggedContainer) {
            // The level the folder would get, plus one if it brings sub-folders, may not pass 1. A
            // folder with sub-folders dropped beside a level 0 folder gives 0 + 1 and is taken;
            // dropped onto it, 1 + 1 is refused.
            const int newLevel = pos == DropPos::Child ? n.targetLevel + 1 : n.targetLevel;
            if (newLevel + (n.draggedHasChildContainer ? 1 : 0) > 1)
                return false;
        }
        break;
    case TreeKind::Db:
        // Databases have no parent database.
        if (n.draggedContainer && pos == DropPos::Child)
            return false;
        break;
    // Requirement has no further rule, and Dictionary has already returned above.
    default: break;
    }
    return true;
}

QString orderSign(bool draggedContainer, bool targetContainer, DropPos pos, bool dictionary)
{
    // Each of the four positions returns inside this switch, so a dictionary never reaches the
    // container rules below.
    if (dictionary) {
        switch (pos) {
        case DropPos::Up: return QStringLiteral("dec");
        case DropPos::Down: return QStringLiteral("add");
        case DropPos::None: return QStringLiteral("max");
        case DropPos::Child: return {};
        }
    }
    if (pos == DropPos::Child)
        return targetContainer ? QStringLiteral("max") : QString();
    // "dec" and "add" place a node next to its target, which has a meaning only within one kind.
    if (draggedContainer != targetContainer)
        return {};
    if (pos == DropPos::Up)
        return QStringLiteral("dec");
    if (pos == DropPos::Down)
        return QStringLiteral("add");
    return {};
}

QString rightsArea(TreeKind tree)
{
    switch (tree) {
    case TreeKind::Requirement: return QStringLiteral("requirement");
    case TreeKind::Db: return QStringLiteral("db");
    case TreeKind::Interface: return QStringLiteral("interface");
    case TreeKind::Dictionary: return QStringLiteral("dictionary");
    case TreeKind::Notes: return QStringLiteral("notes");
    }
    return {};
}

// What identifies the node differs by tree: the image alone for requirements, the level alone for
// databases and dictionaries, both for interfaces and notes.
DeleteOp deleteKeyOp(TreeKind tree, bool hasSelection, int level, int image)
{
    if (!hasSelection)
        return DeleteOp::None;
    switch (tree) {
    case TreeKind::Requirement: return image == 0 ? DeleteOp::RequirementFolder : DeleteOp::Requirement;
    case TreeKind::Db: return level == 0 ? DeleteOp::Db : level == 1 ? DeleteOp::Table : DeleteOp::None;
    case TreeKind::Interface:
        if (level == 0)
            return DeleteOp::InterfaceFolder;
        // Level 1 holds sub-folders as well as interfaces, so the image has to tell them apart; at
        // level 0 it is not consulted.
        if (level == 1)
            return image == 0 ? DeleteOp::InterfaceFolder : DeleteOp::Interface;
        return DeleteOp::None;
    case TreeKind::Dictionary: return level >= 1 ? DeleteOp::Dictionary : DeleteOp::None;
    case TreeKind::Notes:
        // The image is tested first because a note is a note at any level. With image 0, level 0
        // is a root and has no delete.
        if (image != 0)
            return DeleteOp::Notes;
        return level >= 1 ? DeleteOp::NotesFolder : DeleteOp::None;
    }
    return DeleteOp::None;
}

QString deleteFailureText(DeleteOp op, const QString& code)
{
    const bool folder
        = op == DeleteOp::InterfaceFolder || op == DeleteOp::RequirementFolder || op == DeleteOp::NotesFolder;
    // A folder operation skips this text and gets the folder message from the switch, while "999"
    // below is answered alike for every operation.
    if (code == QLatin1String("210") && !folder)
        return QStringLiteral("代码重复！");
    if (code == QLatin1String("999"))
        return QStringLiteral("读写数据库错误！");
    switch (op) {
    case DeleteOp::Db:
    case DeleteOp::Dictionary: return QStringLiteral("删除数据库失败");
    case DeleteOp::Table: return QStringLiteral("删除表失败");
    case DeleteOp::InterfaceFolder:
    case DeleteOp::RequirementFolder:
    case DeleteOp::NotesFolder: return QStringLiteral("删除文件夹失败");
    case DeleteOp::Interface: return QStringLiteral("删除接口失败");
    // A document's failure names the document, as its create does.
    case DeleteOp::Requirement: return QStringLiteral("删除需求失败");
    case DeleteOp::Notes: return QStringLiteral("删除笔记失败");
    case DeleteOp::None: break;
    }
    return {};
}

QString baseFailureText(const QString& code)
{
    if (code == QLatin1String("212"))
        return QStringLiteral("对象不存在！");
    if (code == QLatin1String("999"))
        return QStringLiteral("读写数据库错误！");
    // Any other code ends here, an empty one included.
    return QStringLiteral("建表失败");
}

// The image before and the image after publication both map to the latter, so a node can be
// published again: 1 and 6 both give 6 in the Db tree. A folder's image 0 gives -1.
int baseImageFor(TreeKind tree, bool hasSelection, int image)
{
    if (!hasSelection)
        return -1;
    switch (tree) {
    case TreeKind::Db: return image == 1 || image == 6 ? 6 : -1;
    case TreeKind::Interface: return image == 2 || image == 7 ? 7 : -1;
    case TreeKind::Dictionary: return image == 3 || image == 8 ? 8 : -1;
    default: return -1;
    }
}

// The names are lookup keys and must match the cached data letter for letter, "notess" included.
// The pointers are to literals and are never null; dictionaries name only a container.
CacheShape cacheShape(TreeKind tree)
{
    switch (tree) {
    case TreeKind::Requirement: return { "requirementfolderid", "requirements", "requirementid" };
    case TreeKind::Db: return { "databaseid", "tables", "tableid" };
    case TreeKind::Interface: return { "folderid", "interfaces", "interfaceid" };
    case TreeKind::Dictionary: return { "datadictionaryid", "", "" };
    case TreeKind::Notes: return { "notesfolderid", "notess", "notesid" };
    }
    return { "", "", "" };
}

// The arrays are static so that the returned pointer outlives the call. They have no end marker,
// so a caller must stop at `count`, which follows the array's size when a name is added.
const char* const* movedItemMembers(TreeKind tree, int& count)
{
    static const char* const notes[] = { "notesid", "notesname", "content" };
    static const char* const db[] = { "tableid", "tablecode", "tablename", "maintable", "updatetime", "base",
        "basetime", "descs", "position" };
    static const char* const requirement[]
        = { "requirementid", "requirementcode", "requirementname", "content", "version", "base", "basetime" };
    static const char* const interface[] = { "interfaceid", "interfacecode", "interfacename", "interfactype",
        "path", "modelName", "ordernumber", "createtime", "updatetime", "base", "basetime" };
    switch (tree) {
    case TreeKind::Notes: count = int(std::size(notes)); return notes;
    case TreeKind::Db: count = int(std::size(db)); return db;
    case TreeKind::Requirement: count = int(std::size(requirement)); return requirement;
    case TreeKind::Interface: count = int(std::size(interface)); return interface;
    case TreeKind::Dictionary: break;
    }
    // A loop over `count` runs zero times here, so the null pointer is not read.
    count = 0;
    return nullptr;
}

} // namespace treerules
