/*
 * Checks the pure text functions behind the business field grid, comparing each result with
 * literal expected values. A sparse row built by column number goes through the JSON conversion
 * and the create-table text. The remaining tests feed plain widths and strings to the width,
 * name-splitting, clearing and source-picking functions. The tests share no state, so their order
 * does not matter.
 */
#include "business/BusinessFields.h"

#include <gtest/gtest.h>

namespace {

QStringList row(std::initializer_list<std::pair<int, const char*>> cells)
{
    QStringList out;
    // The list must reach full length first: writing through [] below does not grow it, so a
    // column number has to stay under kBusinessFieldColumnCount.
    for (int i = 0; i < kBusinessFieldColumnCount; ++i)
        out << QString();
    for (const auto& [col, text] : cells)
        out[col] = QString::fromUtf8(text);
    return out;
}

} // namespace

TEST(BusinessFieldJson, CodeByRowAndConvertedCells)
{
    const BatchRow r = businessFieldJson(
        row({ { 1, "ignored" }, { 2, " a,b\"c<d " }, { 4, " " }, { 6, "Y" }, { 9, "x%&y" }, { 30, "memo" } }),
        3);
    // Pair k comes from column k + 1, so column 30 lands in r[29]. Pair 0 is the exception: it
    // takes its value from the row number 3, giving A3, and column 1's text is dropped.
    ASSERT_EQ(r.size(), 33u);
    EXPECT_EQ(r[0].first, "code");
    EXPECT_EQ(r[0].second, QStringLiteral("A3"));
    EXPECT_EQ(r[1].second, QStringLiteral(" a，b“c《d ")); // filtered, not trimmed
    EXPECT_EQ(r[3].second, QStringLiteral("0")); // length
    EXPECT_EQ(r[4].second, QStringLiteral("0")); // precisions
    EXPECT_EQ(r[5].second, QStringLiteral("Y"));
    EXPECT_EQ(r[6].second, QStringLiteral("N"));
    EXPECT_EQ(r[8].second, QStringLiteral("x%&y"));
    EXPECT_EQ(r[29].first, "dictionarycode");
    EXPECT_EQ(r[29].second, QStringLiteral("memo"));
    EXPECT_EQ(r[32].first, "islist2");
    EXPECT_EQ(r[32].second, QStringLiteral("N"));
    EXPECT_EQ(BatchInsertList::build({}), QStringLiteral("{\"data\": []}"));
}

TEST(BusinessCreateCode, GoldenWithTwoKeysAndAnEmptyRow)
{
    const QString text = businessCreateCode(QStringLiteral("sale_order"), QStringLiteral("销售单"),
        { row({ { 1, "id" }, { 3, "bigint" }, { 6, "Y" }, { 7, "Y" }, { 11, "Y" } }),
            row({ { 1, "no" }, { 3, "varchar" }, { 4, "20" }, { 6, "Y" } }), row({}) });
    const QString rule = QStringLiteral("/*") + QString(62, QLatin1Char('=')) + QStringLiteral("*/");
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Seven heading lines, three field lines, the key line and the closing line make 12. The
    // assertion stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(lines.size(), 12) << text.toStdString();
    EXPECT_EQ(lines.mid(0, 7),
        (QStringList { QStringLiteral("drop table if exists sale_order;"), QString(), rule,
            QStringLiteral("/* Table: sale_order销售单   */"), rule,
            QStringLiteral("create table sale_order"), QStringLiteral("(") }));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("   id bigint not null auto_increment")))
        << lines[7].toStdString();
    EXPECT_TRUE(lines[7].endsWith(QLatin1Char(',')));
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("   no varchar(20)"))) << lines[8].toStdString();
    // The empty row still yields an indented line ending in a comma.
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("   ")) && lines[9].endsWith(QLatin1Char(',')));
    EXPECT_EQ(lines[10], QStringLiteral("   primary key (id ,no)"));
    EXPECT_EQ(lines[11], QStringLiteral(");"));
}

TEST(BusinessNarrowWidth, HalvesToEvenAndStaysAboveZero)
{
    // Half the width, ties to even, less 6, with a floor of 0: 21 gives 10.5, then 10, then 4; 23
    // gives 11.5, then 12, then 6; 10 would give -1 and becomes 0.
    const std::pair<int, int> cases[]
        = { { 20, 4 }, { 180, 84 }, { 21, 4 }, { 23, 6 }, { 10, 0 }, { 4, 0 }, { 0, 0 } };
    for (const auto& [width, narrow] : cases)
        EXPECT_EQ(businessNarrowWidth(width), narrow) << width;
}

TEST(BusinessSeparators, BatchNamesAndClearOtherShareTheCollapse)
{
    EXPECT_EQ(businessBatchNames(QStringLiteral("下单日期，备注 说明*客户")),
        (QStringList { QStringLiteral("下单日期"), QStringLiteral("备注"), QStringLiteral("说明"),
            QStringLiteral("客户") }));
    // A run of separators counts as one and a leading run adds no empty name. The ASCII semicolon
    // stays in its name, while the full-width one splits.
    EXPECT_EQ(businessBatchNames(QStringLiteral("\n 甲、乙：丙;\t\r\n\n丁；；戊")),
        (QStringList { QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙;"),
            QStringLiteral("丁"), QStringLiteral("戊") }));
    EXPECT_EQ(businessBatchNames(QStringLiteral(" ,, \n")), QStringList());

    // ASCII letters and digits separate here too. A leading run leaves one line break, as abc中文
    // shows.
    const std::pair<const char*, const char*> clear[] = {
        { "现金, cash 12 刷卡;扫码！", "现金\n刷卡\n扫码！" },
        { "abc中文", "\n中文" },
        { "红\n\n绿  蓝", "红\n绿\n蓝" },
        { "甲、乙", "甲、乙" }, // 、 is no separator here
        { "", "" },
    };
    for (const auto& [in, out] : clear)
        EXPECT_EQ(businessClearOther(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;

    EXPECT_EQ(businessBatchSource(QStringLiteral("下单日期")), QStringLiteral("dateSelect"));
    EXPECT_EQ(businessBatchSource(QStringLiteral("修改时间说明")), QStringLiteral("memo"));
    EXPECT_EQ(businessBatchSource(QStringLiteral("客户")), QString());
}
