// The generator's value of one cell, at the lowest and the highest draw of
// the generator, and the pool names it may turn into files.
#include "dialogs/TestDataRules.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

namespace {

// Checks how test-data cells are made: which rule a field's code, type, source and flags select,
// what the rule yields at both ends of its draws, and which values carry a reusable key. Each
// table row is turned into a field and handed to the generator with fixed pools and a fixed clock,
// so only the scripted draw can vary the result. The key test uses real random draws instead and
// asks for consistency rather than exact values. The last two tests take decimal formatting and
// pool names on their own.
struct Case {
    const char* code;
    const char* type;
    const char* source;
    // Counts only when the source is blank: row 5 then gives "4", while the same field with source
    // "10-20" draws from 10 to 20.
    bool addone;
    bool chinese;
    int row;
    const char* lowest; // every draw 0
    const char* highest; // every draw its bound - 1
};

// Copies only the five members the rules are tested on; the row and the expected texts stay with
// the case, and the rest of FField keeps its defaults.
FField field(const Case& c)
{
    FField f;
    f.sCode = QString::fromUtf8(c.code);
    f.sDatatype = QString::fromUtf8(c.type);
    f.sDictionarycode = QString::fromUtf8(c.source);
    f.isaddone = c.addone;
    f.ischinese = c.chinese;
    return f;
}

TEST(TestDataRules, EachRuleAtItsLowestAndHighestDraw)
{
    testdata::Pools pools;
    pools.chinese = QStringList { "张三", "李四" };
    pools.varchar = QStringList { "alpha", "beta" };
    // Keyed by the converted name: the source "t_user.id" finds its pool as "t_user_id".
    pools.pools.insert(QStringLiteral("t_user_id"), { "u1", "u2", "u3" });
    pools.pools.insert(QStringLiteral("orderstate"), { "a", "b" });
    // A fixed clock keeps the expected dates exact.
    const QDateTime now(QDate(2026, 12, 12), QTime(9, 30, 15));
    // Order of precedence shows in the rows: the codes FlowStatus and OrgId override any source, a
    // non-blank source overrides the type's default, and a source that fits no rule leaves the
    // cell empty instead of falling back. For datetime, "10-20" spans offsets of 0 to 19 days from
    // now and "-5--1" spans -4 to 0, so today is included in both.
    const Case cases[] = {
        { "FlowStatus", "varchar", "10-20", false, false, 2, "0", "2" },
        { "OrgId", "int", "t_user.id", true, false, 2, "1", "1" },
        { "uid", "varchar", " t_user.id ", false, false, 2, "u1", "u3" },
        { "state", "int", "orderstate", false, false, 2, "a", "b" },
        { "nopool", "varchar", "nopool", false, false, 2, "", "" },
        { "num", "int", "12", true, false, 2, "", "" },
        { "i", "int", "10-20", false, false, 2, "10", "20" },
        { "i", "bigint", "20-10", false, false, 2, "10", "20" },
        { "i", "int", "5-5", false, false, 2, "5", "5" },
        { "i", "int", "-5-5", false, false, 2, "-5", "5" },
        { "i", "int", "-5--1", false, false, 2, "-5", "-1" },
        { "i", "int", "-2147483648-2147483647", false, false, 2, "-2147483648", "2147483647" },
        { "i", "int", "99999999999-1", false, false, 2, "", "" },
        { "i", "int", "a-b", false, false, 2, "", "" },
        { "i", "int", "5-", false, false, 2, "", "" },
        { "d", "decimal", "10-20", false, false, 2, "10", "20" },
        { "d", "decimal", "-5--1", false, false, 2, "-5", "-1" },
        { "d", "decimal", "0-2000", false, false, 2, "0", "2000" },
        { "t", "datetime", "10-20", false, false, 2, "2026-12-12 09:30:15", "2026-12-31 09:30:15" },
        { "t", "datetime", "-5--1", false, false, 2, "2026-12-08 09:30:15", "2026-12-12 09:30:15" },
        { "t", "date", "10-20", false, false, 2, "", "" },
        { "v", "varchar", "10-20", false, false, 2, "", "" },
        { "id", "int", "", true, false, 5, "4", "4" },
        { "id", "int", "10-20", true, false, 5, "10", "20" },
        { "t", "datetime", "", false, false, 2, "2026-12-12 09:30:15", "2026-12-19 09:30:15" },
        { "t", "date", "", false, false, 2, "2026-12-12", "2026-12-19" },
        { "v", "varchar", "", false, true, 2, "张三", "李四" },
        { "v", "varchar", "  ", false, false, 2, "alpha", "beta" },
        { "i", "int", "", false, false, 2, "0", "200" },
        { "i", "bigint", "", false, false, 2, "0", "200" },
        { "d", "decimal", "", false, false, 2, "0", "2000" },
        { "x", "text", "", false, false, 2, "", "" },
        { "x", "VARCHAR", "", false, false, 2, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.type + " '" + c.source + "'");
        ScriptedRandom low;
        low.draws = { 0 };
        ScriptedRandom high;
        high.draws = { -1 };
        // QString compares null and empty as equal, so a "" in the table accepts either.
        EXPECT_EQ(testdata::cellValue(field(c), c.row, pools, low, now), QString::fromUtf8(c.lowest));
        EXPECT_EQ(testdata::cellValue(field(c), c.row, pools, high, now), QString::fromUtf8(c.highest));
    }
    // Empty lists give empty cells.
    const testdata::Pools none;
    ScriptedRandom r;
    for (const Case& c : { Case { "v", "varchar", "", false, true, 2, "", "" },
             Case { "v", "varchar", "", false, false, 2, "", "" },
             Case { "u", "varchar", "t_user.id", false, false, 2, "", "" } })
        EXPECT_EQ(testdata::cellValue(field(c), 2, none, r, now), QString());
}

TEST(TestDataRules, AKeyAlwaysStandsForTheSameTextAndFreshTextsHaveNone)
{
    // Whoever keeps what it made of a keyed text (the grid's shared texts)
    // must get that text back for the key, whatever row and draw.
    testdata::Pools pools;
    pools.varchar = QStringList { "alpha", "beta", "gamma" };
    pools.pools.insert(QStringLiteral("orderstate"), { "a", "b" });
    const QDateTime now(QDate(2026, 12, 12), QTime(9, 30, 15));
    struct KeyCase {
        Case field;
        // The number of distinct keys, both ends included: "10-20" has 20 - 10 + 1 = 11.
        int keyCount; // -1: every value is fresh
    } cases[] = {
        { { "orgid", "int", "", false, false, 2, "", "" }, 1 },
        { { "state", "int", "orderstate", false, false, 2, "", "" }, 2 },
        { { "v", "varchar", "", false, false, 2, "", "" }, 3 },
        { { "i", "int", "10-20", false, false, 2, "", "" }, 11 },
        { { "t", "datetime", "1-30", false, false, 2, "", "" }, 30 },
        { { "i", "int", "-2147483648-2147483647", false, false, 2, "", "" }, -1 },
        { { "d", "decimal", "1-5", false, false, 2, "", "" }, -1 },
        { { "id", "int", "", true, false, 2, "", "" }, -1 },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.field.code) + " " + c.field.source);
        Random random;
        // One plan serves all 500 rows, since a key has meaning only within the plan that gave it.
        testdata::FieldPlan plan(field(c.field), pools, now);
        // A plan without keys reports 0, although each of its values comes with key -1.
        EXPECT_EQ(plan.keyCount(), std::max(c.keyCount, 0));
        QHash<int, QString> seen;
        for (int row = 2; row < 502; ++row) {
            // Neither a valid key nor the -1 of a fresh value, so a call that leaves key unset
            // fails below.
            int key = -2;
            const QString value = plan.value(row, random, key);
            if (c.keyCount < 0) {
                EXPECT_EQ(key, -1);
                continue;
            }
            ASSERT_GE(key, 0);
            ASSERT_LT(key, c.keyCount);
            if (seen.contains(key)) {
                EXPECT_EQ(seen.value(key), value) << "key " << key;
            }
            seen.insert(key, value);
        }
        if (c.keyCount > 1) {
            // Even with two keys, 500 random draws landing on a single one is practically
            // impossible.
            EXPECT_GT(seen.size(), 1); // the draws spread over the keys
        }
    }
}

TEST(TestDataRules, DecimalsAreWholeHundredthsInTheShortestFormWithAPoint)
{
    // Draws count hundredths from the lower end: 1750 is 17.50, shown as "17.5". 200000 reaches
    // 2000 itself, so the upper end can be drawn.
    const std::pair<int, const char*> cases[]
        = { { 1750, "17.5" }, { 12007, "120.07" }, { 300, "3" }, { 5, "0.05" }, { 200000, "2000" } };
    for (const auto& [draw, want] : cases) {
        ScriptedRandom r;
        r.draws = { draw };
        EXPECT_EQ(testdata::drawDecimal(r, 0, 2000), QString::fromLatin1(want));
    }
    ScriptedRandom r;
    // The result lies between -1 and 0, where the whole part is zero and the sign must still
    // appear.
    r.draws = { 450 };
    EXPECT_EQ(testdata::drawDecimal(r, -5, 0), QStringLiteral("-0.5")); // -500 + 450 hundredths
}

TEST(TestDataRules, PoolNamesRefuseWhatCouldLeaveTheFolder)
{
    // Outer spaces are trimmed and only the first dot becomes an underscore, so "t_user.a.b" keeps
    // its second dot. An empty result means no pool: that covers separators, "..", control
    // characters, a missing part beside the dot, and plain numbers or ranges such as "10-20".
    const std::pair<const char*, const char*> cases[] = {
        { "t_user.id", "t_user_id" },
        { " orderstate ", "orderstate" },
        { "t_user.a.b", "t_user_a.b" },
        { "../x", "" },
        { "a/b.c", "" },
        { "a.b\\c", "" },
        { "a/b", "" },
        { "a\\b", "" },
        { "x...y", "" },
        { ".id", "" },
        { "t.", "" },
        { "a\tb", "" },
        { "10-20", "" },
        { "12", "" },
        { "", "" },
    };
    for (const auto& [source, want] : cases)
        EXPECT_EQ(testdata::poolName(QString::fromUtf8(source)), QString::fromUtf8(want)) << source;
}

} // namespace
