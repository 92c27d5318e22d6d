/*
 * Checks the decisions behind the trees with plain values, without widgets, server or workspace.
 * For a drop they build on each other: the pointer gives a position, the position and the two
 * nodes decide acceptance, and an accepted drop gets an order sign for the request. The other
 * tests cover labels, images, the delete key and failure texts. Most are tables of cases, so a new
 * rule usually means a new row.
 */
#include "common/TestSupport.h"
#include "mainwindow/TreeRules.h"

#include <gtest/gtest.h>

using namespace treerules;

// The mode is compared exactly, so an empty or differently cased one such as "CodeName" falls back
// to the name. The separating space stays even if one part is empty, as in " R-1".
TEST(TreeRules, ItemLabelsByMode)
{
    struct Case {
        const char* mode;
        const char* code;
        const char* name;
        const char* label;
        // A requirement shows its code only in "namecode" mode; in every other mode listed here
        // the label is the name alone.
        const char* requirement;
    } cases[] = {
        { "code", "t_user", "用户", "t_user", "用户" },
        { "codename", "t_user", "用户", "t_user 用户", "用户" },
        { "namecode", "t_user", "用户", "用户 t_user", "用户 t_user" },
        { "name", "t_user", "用户", "用户", "用户" },
        { "", "t_user", "用户", "用户", "用户" },
        { "CodeName", "t_user", "用户", "用户", "用户" },
        { "codename", "", "用户", " 用户", "用户" },
        { "namecode", "R-1", "", " R-1", " R-1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(itemLabel(c.mode, c.code, QString::fromUtf8(c.name)), QString::fromUtf8(c.label));
        EXPECT_EQ(
            requirementLabel(c.mode, c.code, QString::fromUtf8(c.name)), QString::fromUtf8(c.requirement));
    }
}

// Image 6 needs both a baseline ("1") and an update later than it. Equal times give 1, and so does
// a later update without a baseline. An empty baseline time counts as earlier than an update.
TEST(TreeRules, TableImageMarksChangesAfterTheBaseline)
{
    EXPECT_EQ(tableImage("1", "2024-05-02 10:00:00", "2024-05-01 10:00:00"), 6);
    EXPECT_EQ(tableImage("1", "2024-05-01 10:00:00", "2024-05-01 10:00:00"), 1);
    EXPECT_EQ(tableImage("1", "2024-04-30 10:00:00", "2024-05-01 10:00:00"), 1);
    EXPECT_EQ(tableImage("0", "2024-05-02 10:00:00", "2024-05-01 10:00:00"), 1);
    EXPECT_EQ(tableImage("1", "2024-05-02", ""), 6);
}

// Left of the label, the height of the pointer decides between Up and Down; from the label's left
// edge on, the drop is Child, or None where no child is allowed. With 16 rows from 100, y 107 is
// Up, 108 None and 109 Down. With 17 rows the neutral middle is two rows, 108 and 109, and Down
// starts at 110.
TEST(TreeRules, DropPositionFromThePointer)
{
    const QRect even(40, 100, 60, 16); // rows 100..115, half 8
    const QRect odd(40, 100, 60, 17); // half 8.5 rounds to 8
    struct Case {
        QRect label;
        QPoint pt;
        // Whether the target may take the dragged node as a child. It matters only from the
        // label's left edge on: at (10, 101) the drop is Up even when this is false.
        bool child;
        DropPos pos;
    } cases[] = {
        { even, { 10, 100 }, true, DropPos::Up },
        { even, { 39, 107 }, true, DropPos::Up },
        { even, { 39, 108 }, true, DropPos::None }, // exactly half-way
        { even, { 39, 109 }, true, DropPos::Down },
        { even, { 0, 115 }, true, DropPos::Down },
        { even, { 40, 101 }, true, DropPos::Child },
        { even, { 90, 115 }, true, DropPos::Child },
        { even, { 40, 101 }, false, DropPos::None },
        { even, { 10, 101 }, false, DropPos::Up },
        { odd, { 10, 108 }, true, DropPos::None },
        { odd, { 10, 109 }, true, DropPos::None },
        { odd, { 10, 110 }, true, DropPos::Down },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x() << "," << c.pt.y() << " h" << c.label.height());
        EXPECT_EQ(dropPosition(c.label, c.pt, c.child), c.pos);
    }
    // These are the same words that dragDrop takes as its drop type.
    EXPECT_EQ(dropTypeText(DropPos::Child), "child");
    EXPECT_EQ(dropTypeText(DropPos::None), "none");
}

// A position alone does not make a drop valid: the kind of tree, the levels and the relation
// between the two nodes count as well.
TEST(TreeRules, DropAcceptance)
{
    // Shorthands: F folder/container, I item; levels as given.
    auto nodes = [](bool dc, int dl, bool tc, int tl) {
        // Sets the kinds, the levels and a common root; the other flags keep their defaults. Each
        // special case below then changes only the flag it is about.
        DragNodes n;
        n.draggedContainer = dc;
        n.draggedLevel = dl;
        n.targetContainer = tc;
        n.targetLevel = tl;
        n.sameRoot = true;
        return n;
    };
    // Has the same kinds and levels as the accepted "note into folder" case, so the different root
    // alone causes the refusal.
    DragNodes otherRoot = nodes(false, 2, true, 1);
    otherRoot.sameRoot = false;
    DragNodes ontoParent = nodes(false, 2, true, 1);
    ontoParent.targetIsParent = true;
    // Accepting this would hang a folder below itself and cut the branch off from the tree.
    DragNodes intoOwnSub = nodes(true, 1, true, 2);
    intoOwnSub.targetIsSelfOrBelow = true;
    // Interface folders nest only two deep. A folder that has sub-folders may therefore stand
    // beside another one, but not go into it, as its own children would end up on a third level.
    DragNodes folderWithSubs = nodes(true, 0, true, 0);
    folderWithSubs.draggedHasChildContainer = true;
    DragNodes dictSame = nodes(false, 1, false, 1);
    dictSame.sameParent = true;
    DragNodes dictOther = nodes(false, 1, false, 1);
    DragNodes dictOntoRoot = nodes(false, 1, true, 0);
    dictOntoRoot.sameParent = false;

    // Items are ordered among items and folders among folders, so "above" or "below" across the
    // two is refused. An item also cannot go beside a level 0 item in the requirement tree. In the
    // notes tree level 0 holds the fixed roots: a folder may go into one, but not beside it, and a
    // note may not sit directly in one. A dictionary entry moves only among its siblings, where a
    // drop without a position is valid too.
    struct Case {
        const char* what;
        TreeKind tree;
        DragNodes n;
        DropPos pos;
        bool accepted;
    } cases[] = {
        { "item onto folder", TreeKind::Requirement, nodes(false, 1, true, 0), DropPos::Child, true },
        { "item onto item", TreeKind::Requirement, nodes(false, 1, false, 2), DropPos::Child, false },
        { "item above item", TreeKind::Requirement, nodes(false, 1, false, 2), DropPos::Up, true },
        { "item beside top-level item", TreeKind::Requirement, nodes(false, 1, false, 0), DropPos::Down,
            false },
        { "item above folder", TreeKind::Requirement, nodes(false, 1, true, 1), DropPos::Up, false },
        { "folder below folder", TreeKind::Requirement, nodes(true, 1, true, 0), DropPos::Down, true },
        { "folder onto item", TreeKind::Requirement, nodes(true, 0, false, 1), DropPos::Child, false },
        { "folder above item", TreeKind::Requirement, nodes(true, 0, false, 1), DropPos::Up, false },
        { "no position", TreeKind::Requirement, nodes(true, 0, true, 0), DropPos::None, false },
        { "onto own parent", TreeKind::Requirement, ontoParent, DropPos::Child, false },
        { "into own sub-folder", TreeKind::Requirement, intoOwnSub, DropPos::Child, false },
        { "note to another root", TreeKind::Notes, otherRoot, DropPos::Child, false },
        { "note into folder", TreeKind::Notes, nodes(false, 2, true, 1), DropPos::Child, true },
        { "note onto a root", TreeKind::Notes, nodes(false, 2, true, 0), DropPos::Child, false },
        { "sub-folder beside a root", TreeKind::Notes, nodes(true, 2, true, 0), DropPos::Up, false },
        { "folder into a root", TreeKind::Notes, nodes(true, 2, true, 0), DropPos::Child, true },
        { "database into database", TreeKind::Db, nodes(true, 0, true, 0), DropPos::Child, false },
        { "database above database", TreeKind::Db, nodes(true, 0, true, 0), DropPos::Up, true },
        { "table into database", TreeKind::Db, nodes(false, 1, true, 0), DropPos::Child, true },
        { "table below table", TreeKind::Db, nodes(false, 1, false, 1), DropPos::Down, true },
        { "folder into top folder", TreeKind::Interface, nodes(true, 0, true, 0), DropPos::Child, true },
        { "folder into sub-folder", TreeKind::Interface, nodes(true, 0, true, 1), DropPos::Child, false },
        { "folder with subs into folder", TreeKind::Interface, folderWithSubs, DropPos::Child, false },
        { "folder with subs beside folder", TreeKind::Interface, folderWithSubs, DropPos::Down, true },
        { "sub-folder beside top folder", TreeKind::Interface, nodes(true, 1, true, 0), DropPos::Up, true },
        { "interface into sub-folder", TreeKind::Interface, nodes(false, 1, true, 1), DropPos::Child, true },
        { "dictionary onto sibling label", TreeKind::Dictionary, dictSame, DropPos::None, true },
        { "dictionary above sibling", TreeKind::Dictionary, dictSame, DropPos::Up, true },
        { "dictionary to the other root", TreeKind::Dictionary, dictOther, DropPos::Up, false },
        { "dictionary onto a root", TreeKind::Dictionary, dictOntoRoot, DropPos::None, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(acceptDrop(c.tree, c.n, c.pos), c.accepted);
    }
}

// Up gives "dec", Down "add" and Child "max". An item above a folder has no common order and gives
// an empty sign. The last argument is the dictionary's case, where a drop without a position means
// "max".
TEST(TreeRules, OrderSigns)
{
    EXPECT_EQ(orderSign(true, true, DropPos::Up, false), "dec");
    EXPECT_EQ(orderSign(true, true, DropPos::Down, false), "add");
    EXPECT_EQ(orderSign(true, true, DropPos::Child, false), "max");
    EXPECT_EQ(orderSign(false, false, DropPos::Up, false), "dec");
    EXPECT_EQ(orderSign(false, false, DropPos::Down, false), "add");
    EXPECT_EQ(orderSign(false, true, DropPos::Child, false), "max");
    EXPECT_EQ(orderSign(false, true, DropPos::Up, false), "");
    EXPECT_EQ(orderSign(false, false, DropPos::None, true), "max");
    EXPECT_EQ(orderSign(false, false, DropPos::Down, true), "add");
}

// The image tells a container (0) from an item, and the level tells a fixed root from an ordinary
// folder. Level 0 thus deletes a database in one tree and nothing in the notes or dictionary tree.
// With nothing selected the answer is None whatever the other values are.
TEST(TreeRules, DeleteKeyChoosesTheOperation)
{
    struct Case {
        TreeKind tree;
        bool selected;
        int level;
        int image;
        DeleteOp op;
    } cases[] = {
        { TreeKind::Db, false, 0, 0, DeleteOp::None },
        { TreeKind::Db, true, 0, 0, DeleteOp::Db },
        { TreeKind::Db, true, 1, 6, DeleteOp::Table },
        { TreeKind::Interface, true, 0, 0, DeleteOp::InterfaceFolder },
        { TreeKind::Interface, true, 1, 0, DeleteOp::InterfaceFolder },
        { TreeKind::Interface, true, 1, 7, DeleteOp::Interface },
        { TreeKind::Interface, true, 2, 2, DeleteOp::None },
        { TreeKind::Requirement, true, 3, 0, DeleteOp::RequirementFolder },
        { TreeKind::Requirement, true, 1, 4, DeleteOp::Requirement },
        { TreeKind::Notes, true, 0, 0, DeleteOp::None },
        { TreeKind::Notes, true, 1, 0, DeleteOp::NotesFolder },
        { TreeKind::Notes, true, 4, 5, DeleteOp::Notes },
        { TreeKind::Dictionary, true, 0, 0, DeleteOp::None },
        { TreeKind::Dictionary, true, 1, 8, DeleteOp::Dictionary },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.tree) << " level " << c.level << " image " << c.image);
        EXPECT_EQ(deleteKeyOp(c.tree, c.selected, c.level, c.image), c.op);
    }
}

// "999" gives the general database error. "210" has its own text for databases and interfaces,
// while the folder operations answer it with their fallback. Unknown and empty codes also take the
// operation's fallback, so there is a text to show in each case.
TEST(TreeRules, FailureTexts)
{
    struct Case {
        DeleteOp op;
        const char* code;
        const char* text;
    } cases[] = {
        { DeleteOp::Db, "210", "代码重复！" },
        { DeleteOp::Db, "212", "删除数据库失败" },
        { DeleteOp::Db, "999", "读写数据库错误！" },
        { DeleteOp::Table, "", "删除表失败" },
        { DeleteOp::InterfaceFolder, "210", "删除文件夹失败" },
        { DeleteOp::Interface, "210", "代码重复！" },
        { DeleteOp::Dictionary, "x", "删除数据库失败" },
        { DeleteOp::RequirementFolder, "999", "读写数据库错误！" },
        { DeleteOp::Requirement, "500", "删除需求失败" },
        { DeleteOp::NotesFolder, "210", "删除文件夹失败" },
        { DeleteOp::Notes, "", "删除笔记失败" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(deleteFailureText(c.op, c.code), QString::fromUtf8(c.text));
    }
    // Unlike the delete texts, baselines give "212" a message of its own, and "210" is just
    // another unknown code here.
    EXPECT_EQ(baseFailureText("212"), "对象不存在！");
    EXPECT_EQ(baseFailureText("999"), "读写数据库错误！");
    EXPECT_EQ(baseFailureText("210"), "建表失败");
    EXPECT_EQ(baseFailureText(""), "建表失败");
}

// Gives the image a node takes once its baseline is stored, or -1 if it can have none. Images 1, 2
// and 3 become 6, 7 and 8, and 6 stays 6, so setting a baseline again is allowed. Containers
// (image 0) and requirements give -1.
TEST(TreeRules, BaselineOnlyForPublishableItems)
{
    EXPECT_EQ(baseImageFor(TreeKind::Db, true, 1), 6);
    EXPECT_EQ(baseImageFor(TreeKind::Db, true, 6), 6);
    EXPECT_EQ(baseImageFor(TreeKind::Db, true, 0), -1);
    EXPECT_EQ(baseImageFor(TreeKind::Db, false, 1), -1);
    EXPECT_EQ(baseImageFor(TreeKind::Interface, true, 2), 7);
    EXPECT_EQ(baseImageFor(TreeKind::Interface, true, 0), -1);
    EXPECT_EQ(baseImageFor(TreeKind::Dictionary, true, 3), 8);
    EXPECT_EQ(baseImageFor(TreeKind::Dictionary, true, 0), -1);
    EXPECT_EQ(baseImageFor(TreeKind::Requirement, true, 4), -1);
}
