/*
 * Checks the main window's command rules as plain functions, with no window created: menu items
 * per tree and selection, launcher permission, row ids read from cells, and the lookup of texts,
 * signs and panels. The menu tests are tables whose rows pass through check(), which calls shown()
 * once with the write right and once without it. shown() joins the names of the visible items in
 * the rule's order, so a reordered item fails a test just as a missing one does.
 */
#include "mainwindow/CommandRules.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using commandrules::TreeSelection;
using treerules::TreeKind;

// The values are the selected flag, the node's level and its picture number, so { true, 0, 2 }
// further down is a top-level node with picture 2.
const TreeSelection kNothing { false, 0, 0 };

// The managed items the rule shows, in the rule's order.
QString shown(TreeKind tree, TreeSelection s, bool hasU, bool publicAuthor = true)
{
    QStringList names;
    for (const auto& [name, visible] : commandrules::treeMenuItems(tree, s, hasU, publicAuthor))
        if (visible)
            names << QString::fromLatin1(name);
    // With no visible item the result is the empty string, which is what the "" expectations
    // compare with.
    return names.join(' ');
}

// state serves as the label in a failure message; the two strings list the expected items,
// separated by one blank.
struct MenuCase {
    const char* state;
    TreeSelection selection;
    const char* withRight;
    const char* withoutRight;
};

// publicAuthor keeps its default of true here, so the foreign public root is covered by the notes
// test alone. The EXPECT macros let the remaining rows run after a mismatch.
void check(TreeKind tree, std::initializer_list<MenuCase> cases)
{
    for (const MenuCase& c : cases) {
        EXPECT_EQ(shown(tree, c.selection, true), QString::fromLatin1(c.withRight)) << c.state;
        EXPECT_EQ(shown(tree, c.selection, false), QString::fromLatin1(c.withoutRight)) << c.state;
    }
}

} // namespace

TEST(CommandRules, DatabaseTreeMenu)
{
    // At level 1 a table hides the three database items, while level 2 with the same picture shows
    // database and table items together. Without the right the property items stay, because they
    // also serve for reading.
    check(TreeKind::Db,
        {
            { "nothing", kNothing, "NNewDatabase NEditDatabase NDeleteDatabase NImportDb", "NEditDatabase" },
            { "database", { true, 0, 0 }, "NNewDatabase NEditDatabase NDeleteDatabase NNewTable NImportDb",
                "NEditDatabase" },
            { "table", { true, 1, 1 }, "NNewTable NEditTable NDeleteTabel NImportDb", "NEditTable" },
            { "deeper", { true, 2, 1 },
                "NNewDatabase NEditDatabase NDeleteDatabase NNewTable NEditTable NDeleteTabel NImportDb",
                "NEditDatabase NEditTable" },
        });
}

TEST(CommandRules, InterfaceTreeMenu)
{
    // A folder at level 1 loses both new-folder items, so this menu offers no third folder level.
    // Level 1 and deeper go by picture: 0 is a folder, 2 an interface.
    check(TreeKind::Interface,
        {
            { "nothing", kNothing,
                "NNewInterfaceFolder NEditInterfaceFolder NDeleteInterfaceFolder NImportInterface",
                "NEditInterfaceFolder" },
            { "top folder", { true, 0, 0 },
                "NNewInterfaceFolder NNewSubInterfaceFolder NEditInterfaceFolder NDeleteInterfaceFolder "
                "NNewInterface NImportInterface",
                "NEditInterfaceFolder" },
            // A top-level node is a folder whatever its picture.
            { "top node with an item picture", { true, 0, 2 },
                "NNewInterfaceFolder NNewSubInterfaceFolder NEditInterfaceFolder NDeleteInterfaceFolder "
                "NNewInterface NImportInterface",
                "NEditInterfaceFolder" },
            { "sub folder", { true, 1, 0 },
                "NEditInterfaceFolder NDeleteInterfaceFolder NNewInterface NImportInterface",
                "NEditInterfaceFolder" },
            { "interface", { true, 2, 2 }, "NNewInterface NEditInterface NDeleteInterface NImportInterface",
                "NEditInterface" },
        });
}

TEST(CommandRules, DictionaryTreeMenu)
{
    // Without the right, nothing remains on no selection or on the root; only a real dictionary
    // keeps its property item.
    check(TreeKind::Dictionary,
        {
            { "nothing", kNothing, "NImportDictionary", "" },
            { "root", { true, 0, 0 }, "NNewDictionary NImportDictionary", "" },
            { "dictionary", { true, 1, 3 },
                "NNewDictionary NEditDictionary NDeleteDictionary NImportDictionary", "NEditDictionary" },
        });
}

TEST(CommandRules, RequirementTreeMenu)
{
    // Requirement folders offer the same items at level 0 and level 1, so both rows share this
    // text. At level 1 the picture decides: 0 gives these items, 4 those of a requirement.
    const char* folderItems = "NNewRequirementFolder NNewSubRequirementFolder NEditRequirementFolder "
                              "NDeleteRequirementFolder NNewRequirement NImportRequirement";
    check(TreeKind::Requirement,
        {
            { "nothing", kNothing, "NNewRequirementFolder NImportRequirement", "" },
            { "top folder", { true, 0, 0 }, folderItems, "NEditRequirementFolder" },
            { "sub folder", { true, 1, 0 }, folderItems, "NEditRequirementFolder" },
            { "requirement", { true, 1, 4 },
                "NNewRequirement NEditRequirement NDeleteRequirement NImportRequirement",
                "NEditRequirement" },
        });
}

TEST(CommandRules, NotesTreeMenuLosesEveryItemWithoutTheRightOrUnderAForeignPublicRoot)
{
    struct Case {
        const char* state;
        TreeSelection selection;
        const char* shownItems;
    };
    const Case cases[] = {
        { "nothing", kNothing, "NNewNotesFolder" },
        { "root", { true, 0, 0 }, "NNewSubNotesFolder" },
        { "folder", { true, 1, 0 },
            "NNewNotesFolder NNewSubNotesFolder NEditNotesFolder NDeleteNotesFolder NNewNotes" },
        { "note", { true, 2, 5 }, "NNewNotes NEditNotes NDeleteNotes" },
    };
    // The same selection is tried with the right, without it, and with it but under another
    // author's public root; the last two must both come out empty.
    for (const Case& c : cases) {
        EXPECT_EQ(shown(TreeKind::Notes, c.selection, true), c.shownItems) << c.state;
        EXPECT_EQ(shown(TreeKind::Notes, c.selection, false), "") << c.state;
        EXPECT_EQ(shown(TreeKind::Notes, c.selection, true, false), "") << c.state;
    }
    // The notes rule names its seven items, the copy item keeps its own
    // visibility.
    EXPECT_EQ(commandrules::treeMenuItems(TreeKind::Notes, kNothing, true).size(), 7u);
}

TEST(CommandRules, LaunchersAndRowIds)
{
    EXPECT_TRUE(commandrules::treeLauncherRuns("new", false));
    EXPECT_FALSE(commandrules::treeLauncherRuns("edit", false));
    EXPECT_TRUE(commandrules::treeLauncherRuns("edit", true));
    // Any sign but "new" needs a selection, compared exactly.
    EXPECT_FALSE(commandrules::treeLauncherRuns("New", false));

    struct IdCase {
        const char* cell;
        // nullopt means the cell holds no id, which differs from 0, a valid result.
        std::optional<int> id;
    };
    // Surrounding blanks are dropped, so " 7 " gives 7. 99999999999 is above the int limit of
    // 2147483647 and gives no id instead of a cut-off number.
    const IdCase ids[] = { { "41", 41 }, { " 7 ", 7 }, { "0", 0 }, { "", std::nullopt },
        { "abc", std::nullopt }, { "1.5", std::nullopt }, { "99999999999", std::nullopt } };
    for (const IdCase& c : ids)
        EXPECT_EQ(commandrules::gridRowId(c.cell), c.id) << c.cell;

    // The second argument is the text of the row's id cell. An empty sign runs without a row just
    // as "new" does, whereas "edit" needs an id such as "12".
    EXPECT_TRUE(commandrules::gridLauncherRuns("new", ""));
    EXPECT_TRUE(commandrules::gridLauncherRuns("", ""));
    EXPECT_FALSE(commandrules::gridLauncherRuns("edit", ""));
    EXPECT_TRUE(commandrules::gridLauncherRuns("edit", "12"));
}

TEST(CommandRules, DeleteTextsParamSignsAndTreePanels)
{
    EXPECT_EQ(commandrules::gridDeleteFailureText("210"), "代码重复！");
    EXPECT_EQ(commandrules::gridDeleteFailureText("999"), "读写数据库错误！");
    // An empty code and one without a text of its own, such as 212, share the general message.
    EXPECT_EQ(commandrules::gridDeleteFailureText(""), "删除失败");
    EXPECT_EQ(commandrules::gridDeleteFailureText("212"), "删除失败");

    EXPECT_EQ(commandrules::paramValueSign(0), "get");
    EXPECT_EQ(commandrules::paramValueSign(1), "post");
    EXPECT_EQ(commandrules::paramValueSign(2), "header");
    EXPECT_EQ(commandrules::paramValueSign(6), "header");

    // The panel name is a C string, so its characters are compared, not its address. Pages without
    // a tree yield a null pointer, which callers have to test for.
    EXPECT_STREQ(commandrules::treePanelOf("Db"), "PanelDbLeft");
    EXPECT_STREQ(commandrules::treePanelOf("Notes"), "PanelNotesLeft");
    EXPECT_EQ(commandrules::treePanelOf("ErrorCode"), nullptr);
    EXPECT_EQ(commandrules::treePanelOf("Prompt"), nullptr);
}
