/*
 * Checks that BatchInsertList writes rows as {"data": [...]}, byte for byte as nlohmann's
 * ordered_json dumps them. The expected text comes from a literal or from dumped(), and is
 * compared with BatchInsertList::build, the one-call form. Three of the tests also add rows one at
 * a time through addRow and read text(), which must come out in the same form. The blank after
 * "data": is not part of a compact dump, so the tests write that envelope by hand around the
 * dumped rows.
 */
#include "common/TestSupport.h"
#include "service/BatchInsertList.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// What the decided form of a row is: an ordered_json object of the strings,
// dumped with the replace handler.
std::string dumped(const BatchRow& row)
{
    ordered_json o = ordered_json::object();
    for (const auto& [key, value] : row)
        o[std::string(key)] = value.toStdString();
    // An indent of -1 gives the compact form, without blanks or line breaks between members. The
    // replace handler turns invalid UTF-8 into U+FFFD, where the default strict handler would
    // throw.
    return o.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

} // namespace

TEST(BatchInsertList, PlainRowsKeepTheDocumentedBytes)
{
    EXPECT_EQ(BatchInsertList::build({}), R"({"data": []})");
    const QString two = BatchInsertList::build({
        { { "code", "userid" }, { "name", QString::fromUtf8("用户 id") }, { "isnew", "Y" } },
        { { "code", "" }, { "name", "" }, { "isnew", "N" } },
    });
    EXPECT_EQ(two,
        QString::fromUtf8(
            R"({"data": [{"code":"userid","name":"用户 id","isnew":"Y"},{"code":"","name":"","isnew":"N"}]})"));

    // An empty row is not dropped: it counts in rowCount() and is written as {}.
    BatchInsertList list;
    list.addRow({ { "code", "a" } });
    list.addRow({});
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.text(), R"({"data": [{"code":"a"},{}]})");
}

TEST(BatchInsertList, AwkwardValuesAreEscapedAsOrderedJsonDumpsThemAndReadBack)
{
    const QString lone = QString(QChar(0xD800)) + "x";
    const QString loneLow = "y" + QString(QChar(0xDC00));
    const QString values[] = {
        "back\\slash",
        "tab\there",
        "line\r\nbreak\n",
        QString::fromUtf8("“quoted”"),
        "\"raw quote\"",
        lone,
        loneLow,
        QString(QChar(0x01)) + QChar(0x1F) + QChar(0x7F) + "\b\f",
        QString::fromUtf8("% + & 中文 😀"),
    };
    for (const QString& v : values) {
        SCOPED_TRACE(v.toStdString());
        const BatchRow row { { "descs", v }, { "code", "c" } };
        const std::string text = BatchInsertList::build({ row }).toStdString();
        // The two values with a lone surrogate are left out of the byte comparison; only their
        // read-back below is checked.
        const bool broken = v == lone || v == loneLow;
        if (!broken) {
            EXPECT_EQ(text, "{\"data\": [" + dumped(row) + "]}");
        }

        // parse throws on malformed text, so a missed escape fails here before any value is
        // compared.
        const ordered_json back = ordered_json::parse(text);
        ASSERT_EQ(back["data"].size(), 1u);
        const ordered_json& r = back["data"][0];
        EXPECT_EQ(r.begin().key(), "descs"); // member order kept
        // A lone surrogate cannot travel; it reads back as the replacement
        // character, the rest of the value intact.
        const QString expected = v == lone ? QString(QChar(0xFFFD)) + "x"
            : v == loneLow                 ? "y" + QString(QChar(0xFFFD))
                                           : v;
        EXPECT_EQ(QString::fromStdString(r["descs"].get<std::string>()), expected);
    }
}

TEST(BatchInsertList, LongListsAndUnusualKeysMatchTheOrderedJsonDump)
{
    // Enough rows for the list to grow many times; keys outside ASCII and
    // keys that need escaping are written as the dump writes them.
    static const std::string keys[] = { "code", "名称", "a\"b", "tab\tkey" };
    std::vector<BatchRow> rows;
    ordered_json data = ordered_json::array();
    for (int i = 0; i < 3000; ++i) {
        BatchRow row;
        // Each value names its row and the key's length in bytes, so a swapped or lost value
        // shows. Row 12 holds 值 12 "4" under "code" and 值 12 "6" under "名称", whose two characters
        // take three UTF-8 bytes each. The quotes and the line feed need escaping in every value.
        for (const std::string& key : keys)
            row.emplace_back(key, QString::fromUtf8("值 %1 \"%2\"\n").arg(i).arg(key.size()));
        data.push_back(ordered_json::parse(dumped(row)));
        rows.push_back(std::move(row));
    }
    const std::string expected
        = "{\"data\": " + data.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "}";
    EXPECT_EQ(BatchInsertList::build(rows).toStdString(), expected);

    BatchInsertList list;
    for (const BatchRow& row : rows)
        list.addRow(row);
    EXPECT_EQ(list.rowCount(), 3000);
    EXPECT_EQ(list.text().toStdString(), expected);
}

TEST(BatchInsertList, RowsOfTheLongestEscapesAndAwkwardKeysMatchTheDump)
{
    // Every unit of these rows takes its longest written form, in a fresh
    // list that has reserved nothing yet.
    const QString controls = [] {
        QString s;
        for (int i = 0; i < 500; ++i)
            s += QChar(char16_t(1 + i % 7));
        return s;
    }();
    static const std::string awkward[] = { "", "\x01\x1f", "back\\slash", "\"", "键 😀", "ключ" };
    const struct Case {
        const char* name;
        BatchRow row;
    } cases[] = {
        { "control characters only", { { "c", controls } } },
        { "control characters in a key", { { awkward[1], controls }, { awkward[0], "" } } },
        { "empty key and value", { { awkward[0], "" } } },
        { "backslashes and quotes in keys",
            { { awkward[2], QString(300, QLatin1Char('\\')) },
                { awkward[3], QString(300, QLatin1Char('"')) } } },
        { "keys outside ASCII",
            { { awkward[4], QString::fromUtf8("😀\n") }, { awkward[5], QString(100, QLatin1Char('\t')) } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BatchInsertList::build({ c.row }).toStdString(), "{\"data\": [" + dumped(c.row) + "]}");
        // Adding the same row twice also covers the comma between rows and a second append to a
        // list that has already grown.
        BatchInsertList list;
        list.addRow(c.row);
        list.addRow(c.row);
        EXPECT_EQ(list.text().toStdString(), "{\"data\": [" + dumped(c.row) + "," + dumped(c.row) + "]}");
    }
}
