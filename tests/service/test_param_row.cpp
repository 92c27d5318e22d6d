// The interface parameter row and its insert list: member order, the code
// rule and the value filters, as the service receives them.
#include "service/BatchInsertList.h"
#include "service/ParamRow.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Cells for code, value, name and length; every other member left empty.
QStringList cells(const QString& code, const QString& value = QString(), const QString& name = QString())
{
    return { code, value, name };
}

// The row of code "id" with every other cell empty, written out by hand.
const char* const kBlankRowOfId
    = R"({"code":"id","value":"","name":"","datatype":"","length":"0","precisions":"0","primarykey":"N",)"
      R"("notnull":"N","defaultvalue":"","comment":"","tableCode":"","isChildTable":"N","isrealkey":"N",)"
      R"("isaddone":"N","iscreatetime":"N","isupdatetime":"N","checkduplication":"N","checkbykey":"N",)"
      R"("isstatus":"N","ischinese":"N","isfilter":"N","isorder":"N","iscreateuser":"N","isupdateuser":"N",)"
      R"("isnew":"N","isupdate":"N","isdelete":"N","islist":"N","isinfo":"N","ismutiselect":"N",)"
      R"("mutiselectcondition":"","filtercondition":"","dictionarycode":"","isnew2":"N","isupdate2":"N",)"
      R"("islist2":"N"})";

TEST(ParamRow, EmptyCellsBecomeZeroAndNInTheDocumentedOrder)
{
    EXPECT_EQ(BatchInsertList::build({ paramrow::paramRow(cells(QStringLiteral("id"))) }),
        QStringLiteral("{\"data\": [") + QString::fromUtf8(kBlankRowOfId) + QStringLiteral("]}"));
    // "paramType" goes first when the list carries several kinds.
    EXPECT_EQ(BatchInsertList::build(
                  { paramrow::paramRow(cells(QStringLiteral("id")), QStringLiteral("headers")) }),
        QStringLiteral("{\"data\": [{\"paramType\":\"headers\",") + QString::fromUtf8(kBlankRowOfId + 1)
            + QStringLiteral("]}"));
    EXPECT_EQ(BatchInsertList::build({}), QStringLiteral("{\"data\": []}"));
}

TEST(ParamRow, CodeRuleLeavesNoBlankQuoteBracketCommaOrBackslash)
{
    const std::pair<const char*, const char*> cases[] = {
        { "user name", "username" },
        { "  lead", "lead" },
        { "a,b", "a，b" },
        { "<a>", "《a》" },
        { "a\"b'c", "a“b“c" },
        { "a\\b", "ab" },
        { "\t x \t", "x" },
        { "   ", "" },
    };
    for (const auto& [typed, sent] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(paramrow::paramCode(QString::fromUtf8(typed)), QString::fromUtf8(sent));
    }
}

TEST(ParamRow, ValuesKeepTheirTextAndTheListStaysValidJson)
{
    QStringList c = cells(QStringLiteral("p"), QStringLiteral("a\\b\r\nc\t\"😀"), QStringLiteral("名 \"称\""));
    c << QString() << QStringLiteral("12") << QString() << QStringLiteral("Y");
    const QString list = BatchInsertList::build({ paramrow::paramRow(c) });
    const auto parsed = nlohmann::ordered_json::parse(list.toStdString(), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << list.toStdString();
    const auto& row = parsed["data"][0];
    // Free texts only lose their double quotes.
    EXPECT_EQ(row["value"], "a\\b\r\nc\t“😀");
    EXPECT_EQ(row["name"], "名 “称“");
    EXPECT_EQ(row["length"], "12");
    EXPECT_EQ(row["precisions"], "0");
    EXPECT_EQ(row["primarykey"], "Y");
    EXPECT_EQ(row.size(), 36u);
}

} // namespace
