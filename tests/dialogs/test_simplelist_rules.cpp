/*
 * Pins down the text and layout rules behind the simple list dialogs by calling the functions
 * directly, with no window or service. Memo text goes to its stored form and back, and rows pass
 * through BatchInsertList::build and are compared as exact JSON text. The last test covers column
 * widths, dictionary kinds and a new dictionary record. The tests share no state, so their order
 * is free.
 */
#include "dialogs/ItemRules.h"
#include "dialogs/SimpleListRules.h"
#include "mainwindow/TreeRules.h"

#include <gtest/gtest.h>

using nlohmann::ordered_json;

TEST(SimpleListRules, MemoTextIsEveryLineFollowedByCrLfOrCrLfBetweenLines)
{
    using itemrules::MemoLines;
    const struct {
        const char* plain;
        const char* eachEnded;
        const char* between;
    } cases[] = {
        { "", "", "" },
        { "\n", "\r\n", "\r\n" }, // one empty line is still a text
        { "abc", "abc\r\n", "abc" },
        { "abc\n", "abc\r\n", "abc\r\n" }, // a final break adds no empty line
        { "a\nb", "a\r\nb\r\n", "a\r\nb" },
        { "a\n\nb\n\n", "a\r\n\r\nb\r\n\r\n", "a\r\n\r\nb\r\n\r\n" },
    };
    for (const auto& c : cases) {
        for (const auto& [rule, stored] :
            { std::pair(MemoLines::EachEnded, c.eachEnded), std::pair(MemoLines::Between, c.between) }) {
            const QString s = QString::fromUtf8(stored);
            EXPECT_EQ(itemrules::memoText(QString::fromUtf8(c.plain), rule), s) << c.plain;
            // Shown again in a memo, the stored text gives the same lines back.
            EXPECT_EQ(itemrules::memoText(itemrules::memoShown(s, rule), rule), s) << stored;
        }
    }
    // A lone CR breaks a line too. EachEnded takes the final CRLF as the end of line b and drops
    // it; Between takes it as a break and shows it as a final \n.
    EXPECT_EQ(itemrules::memoShown("a\rb\r\n", MemoLines::EachEnded), "a\nb");
    EXPECT_EQ(itemrules::memoShown("a\rb\r\n", MemoLines::Between), "a\nb\n");
    EXPECT_EQ(itemrules::memoShown("\r\n", MemoLines::EachEnded), "\n"); // one empty line stays a line
}

TEST(SimpleListRules, InsertListRowsKeepTheirMembersInOrderAndEscapeEveryValue)
{
    // Both plain quotes in a name come out as “, while a quote in a code stays and is escaped as
    // \".
    const struct {
        const char* what;
        BatchRow row;
        const char* list;
    } cases[] = {
        { "empty entry", simplelist::entryRow("", "", ""),
            R"({"data": [{"code":"","name":"","descs":""}]})" },
        { "quote in a name", simplelist::entryRow("1", "say \"hi\"", "x"),
            R"({"data": [{"code":"1","name":"say “hi“","descs":"x"}]})" },
        { "backslash and line break in a description", simplelist::errorCodeRow("E1", "a\\b\r\nc\td"),
            R"({"data": [{"code":"E1","descs":"a\\b\r\nc\td"}]})" },
        { "prompt with emoji", simplelist::promptRow(" ", "标题😀", "内容\n"),
            R"({"data": [{"code":" ","name":"标题😀","descs":"内容\n"}]})" },
        // The list stays valid JSON even for a quoted code; the editors refuse
        // such a code before they build it.
        { "quoted code", simplelist::entryRow("a\"b", "n", ""),
            R"({"data": [{"code":"a\"b","name":"n","descs":""}]})" },
    };
    for (const auto& c : cases) {
        const QString list = BatchInsertList::build({ c.row });
        EXPECT_EQ(list, QString::fromUtf8(c.list)) << c.what;
        // With exceptions off, parse returns a discarded value for bad JSON, so a broken case
        // fails under its label and the loop goes on.
        EXPECT_FALSE(ordered_json::parse(list.toStdString(), nullptr, false).is_discarded()) << c.what;
    }
    EXPECT_EQ(
        BatchInsertList::build({ simplelist::errorCodeRow("a", "b"), simplelist::errorCodeRow("", "") }),
        R"({"data": [{"code":"a","descs":"b"},{"code":"","descs":""}]})");

    const QStringList noQuote { "", " ", QString::fromUtf8("a“b"), "x'y" };
    EXPECT_EQ(simplelist::firstQuotedCode(noQuote), -1);
    // The index of the first match is returned: 2, though entry 3 holds a quote as well.
    EXPECT_EQ(simplelist::firstQuotedCode({ "ok", "", "\"", "b\"" }), 2);
}

TEST(SimpleListRules, FillWidthsKindsAndTheNewDictionaryElement)
{
    // The other widths and the last argument are taken off the total: 600 - 128 - 128 - 15 = 329.
    EXPECT_EQ(simplelist::fillWidth(600, { 0, 128, 128 }, 15), 329);
    EXPECT_EQ(simplelist::fillWidth(600, { 0, 128 }, 35), 437);
    // 200 - 256 - 15 would be -71.
    EXPECT_EQ(simplelist::fillWidth(200, { 0, 128, 128 }, 15), 0); // never narrower than 0

    EXPECT_EQ(simplelist::dictionaryKind(treerules::DictionaryDynamicRoot), "1");
    EXPECT_EQ(simplelist::dictionaryKind(treerules::DictionaryStaticRoot), "0");

    const ordered_json e
        = simplelist::dictionaryElement("900001", "a\"b\\", "%E5%90%8D", "1", "2026-12-12 09:30:15");
    // The id doubles as the order number, one time string fills both time members, and the name
    // stays percent-encoded. ordered_json keeps insertion order, so the text fixes the member
    // order too.
    EXPECT_EQ(e.dump(),
        R"({"datadictionaryid":"900001","code":"a\"b\\","name":"%E5%90%8D","type":"1","ordernumber":"900001",)"
        R"("createtime":"2026-12-12 09:30:15","updatetime":"2026-12-12 09:30:15","base":"0","basetime":""})");
}
