// The main window's rules that need no widgets: rights, server addresses, the
// project list's order and the start page.
#include "common/TestSupport.h"
#include "mainwindow/AddressRules.h"
#include "mainwindow/ProjectListRules.h"
#include "mainwindow/Rights.h"

#include <gtest/gtest.h>

namespace {

// Checks plain functions by tables of inputs and results, without opening a window. The tables fix
// how a list of rights is read, which server address a host leads to, how the project list is
// compared and sorted, and which stored start settings are taken over. The cases are independent,
// and each failure of a rights, address or settings case prints its input.
struct RightsCase {
    const char* funcs;
    const char* area;
    const char* sign;
    bool readonly;
};

TEST(Rights, IsReadonlyByEntry)
{
    // The area is matched without regard to case and outer blanks, but the sign is exact: "DB:u"
    // grants u, "db:U" does not. Of two entries for one area the first decides, so "db:r,db:u"
    // stays read-only. An empty sign grants nothing.
    const RightsCase cases[] = {
        { "", "db", "u", true },
        { "   ", "db", "u", true },
        { "db:ru,interface:r", "db", "u", false },
        { "db:ru,interface:r", "interface", "u", true },
        { "db:ru,interface:r", "prompt", "u", true },
        { "DB:u", "db", "u", false },
        { " db : u ", " DB ", "u", false },
        { "db:U", "db", "u", true },
        { "db:r,db:u", "db", "u", true },
        { "db", "db", "u", true },
        { "db:", "db", "u", true },
        { "db:ru", "db", "", true },
        { "a:u, notes:cu ,test:u", "notes", "u", false },
        { "createcode:c", "createcode", "c", false },
        { "db:ru:x", "db", "x", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rights::isReadonly(c.funcs, c.area, c.sign), c.readonly)
            << c.funcs << " / " << c.area << " / " << c.sign;
}

// Returns the signs of the first matching entry, trimmed. A missing area and an entry without a
// colon both give an empty string, so a caller cannot tell them apart.
TEST(Rights, FuncStrIsTheFirstEntrysSigns)
{
    EXPECT_EQ(rights::funcStr("", "createcode"), "");
    EXPECT_EQ(rights::funcStr("db:ru, createcode: cu ", "CreateCode"), "cu");
    EXPECT_EQ(rights::funcStr("createcode:c,createcode:x", "createcode"), "c");
    EXPECT_EQ(rights::funcStr("db:ru", "createcode"), "");
    EXPECT_EQ(rights::funcStr("createcode", "createcode"), "");
}

// An entry that exists holds "+" even with no signs, so asking for "+" asks whether the area is
// listed. With "db:" the answer is yes, with an empty list no.
TEST(Rights, HasAuthorReadsSignsBehindTwoPluses)
{
    EXPECT_FALSE(rights::hasAuthor("", "db", "+"));
    EXPECT_TRUE(rights::hasAuthor("db:", "db", "+"));
    EXPECT_TRUE(rights::hasAuthor("db:u", "db", "u"));
    EXPECT_FALSE(rights::hasAuthor("db:u", "db", "c"));
    EXPECT_FALSE(rights::hasAuthor("db:u", "notes", "+"));
}

TEST(AddressRules, DottedLoopbackRedirectsToPort8080)
{
    struct Case {
        const char* decidingHost;
        const char* expectProject;
        const char* expectImport;
    };
    const Case cases[] = {
        { "127.0.0.1", "http://127.0.0.1:8080/tarnwick/", "http://127.0.0.1:8080/tarnwick/" },
        { "localhost", "http://10.0.0.5:9001/tarnwick/", "http://10.0.0.5:9001/tarnwick/" },
        { "127.0.0.2", "http://10.0.0.5:9001/tarnwick/", "http://10.0.0.5:9001/tarnwick/" },
        { " 127.0.0.1", "http://10.0.0.5:9001/tarnwick/", "http://10.0.0.5:9001/tarnwick/" },
        { "", "http://10.0.0.5:9001/tarnwick/", "http://10.0.0.5:9001/tarnwick/" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addressrules::projectServer(c.decidingHost, "10.0.0.5", "9001"), c.expectProject)
            << c.decidingHost;
        EXPECT_EQ(addressrules::importServer(c.decidingHost, "10.0.0.5", "9001"), c.expectImport)
            << c.decidingHost;
    }
    // Empty parts are joined as they are, with no default host or port put in.
    EXPECT_EQ(addressrules::baseAddress("", "", "/qzucenter/"), "http://:/qzucenter/");
}

TEST(ProjectList, CompareFoldsLatinLettersOnly)
{
    EXPECT_EQ(projectlist::compareText("abc", "ABC"), 0);
    EXPECT_LT(projectlist::compareText("abc", "ABD"), 0);
    EXPECT_LT(projectlist::compareText("ab", "abc"), 0);
    // Accented letters are not folded, so the two forms of é count as different names.
    EXPECT_NE(projectlist::compareText(QStringLiteral("é"), QStringLiteral("É")), 0);
    EXPECT_GT(projectlist::compareText(QStringLiteral("项目"), QStringLiteral("Z")), 0);
    // "_" lies between the upper and the lower letters: folding to upper case
    // puts it after every letter.
    EXPECT_GT(projectlist::compareText("_", "a"), 0);
}

TEST(ProjectList, SortsByColumnBothWays)
{
    const std::vector<QStringList> rows
        = { { "beta", "2" }, { "Alpha", "3" }, { "gamma", "1" }, { "alpha", "0" } };
    // Ascending gives Alpha (1), alpha (3), beta (0), gamma (2). The two that compare equal keep
    // their order from the input.
    EXPECT_EQ(projectlist::sortOrder(rows, 0, true), (std::vector<int> { 1, 3, 0, 2 }));
    // Descending is not the reverse of the list above: the equal rows 1 and 3 still stand in input
    // order.
    EXPECT_EQ(projectlist::sortOrder(rows, 0, false), (std::vector<int> { 2, 0, 1, 3 }));
    EXPECT_EQ(projectlist::sortOrder(rows, 1, false), (std::vector<int> { 1, 0, 2, 3 }));
    // A column no row has keeps the order.
    EXPECT_EQ(projectlist::sortOrder(rows, 5, true), (std::vector<int> { 0, 1, 2, 3 }));
}

TEST(StartSettingsRule, LastTabHoldsOnlyWithANumericPostipindex)
{
    struct Case {
        const char* lasttab;
        const char* postip;
        const char* postipindex;
        int tab;
        const char* localPostip;
        int index;
    };
    // A lasttab that is no number drops everything: "x" with "a" and "2" gives tab 0, no address
    // and index 0. With a lasttab of 3 but an empty index, the addresses stay while tab and index
    // become 0. An index of -1 is a number and is kept.
    const Case cases[] = {
        { "3", "a,b", "0", 3, "a,b", 0 },
        { "3", "a,b", "", 0, "a,b", 0 },
        { "3", "", "x", 0, "", 0 },
        { "x", "a", "2", 0, "", 0 },
        { "0", "", "-1", 0, "", -1 },
        { "6", "", "4", 6, "", 4 },
    };
    for (const auto& c : cases) {
        const StartSettings s = readStartSettings(c.lasttab, c.postip, c.postipindex);
        EXPECT_EQ(s.lastTabIndex, c.tab) << c.lasttab << "/" << c.postipindex;
        EXPECT_EQ(s.localPostip, QString(c.localPostip));
        EXPECT_EQ(s.postipindex, c.index);
    }
}

} // namespace
