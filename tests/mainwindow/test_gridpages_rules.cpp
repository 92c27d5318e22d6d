// The grid pages' rules without a window: layouts, widths, row builders, the
// parameter texts, the sub-page choice, the test-data sheet, menu rules and
// the request address.
#include "common/TestSupport.h"
#include "controls/UnitDataGrid.h"
#include "mainwindow/GridPages.h"
#include "testservice/Store.h"

#include <gtest/gtest.h>

namespace {

using namespace gridpages;
using Json = nlohmann::ordered_json;

using testservice::enc;

// Flattens a column list into one line of caption:width pairs, so a single comparison covers the
// captions, their order and the widths. A failure then prints both layouts as readable text.
QString captions(const GridColumns& columns)
{
    QStringList out;
    for (const GridColumn& c : columns)
        out << QString::fromUtf8(c.caption) + QLatin1Char(':') + QString::number(c.width);
    return out.join(QLatin1Char(' '));
}

TEST(GridLayouts, TenGridsInCreationOrder)
{
    struct Case {
        const char* grid;
        const char* panel;
        const char* popup;
        const char* columns;
    };
    // Width 0 hides the id column, which still takes index 0 in each grid. Width -1 marks a column
    // with no width of its own: applying the layout leaves its current width alone, and it is
    // fitted later. The order of the entries is part of the expectation, since the loop pairs them
    // with the layouts by index.
    const Case cases[] = {
        { "gridDb", "PanelDb", "PopupMenuGridDb",
            "id:0 代码:136 名称:136 类型:80 长度:60 精度:60 主键:40 非空:40 默认值:80 注释:280 取值:120 "
            "修改时间:120" },
        { "gridDataDictionary", "PanelDictionary", "PopupMenuGridDictionary",
            "id:0 代码:80 名称:320 说明:500 修改时间:120" },
        { "gridErrorCode", "PanelErrorCode", "PopupMenuGridErrorCode", "id:0 错误码:120 说明:-1" },
        { "gridPrompt", "PanelPrompt", "PopupMenuGridPrompt", "id:0 提示码:80 提示标题:260 提示内容:-1" },
        { "gridParamPost", "PanelParamPost", "PopupMenuInterfaceParam",
            "id:0 参数:180 值:280 说明:280 类型:80 取值:120 编码:40 修改时间:120" },
        { "gridParamGet", "PanelParamGet", "PopupMenuInterfaceParam",
            "id:0 参数:200 值:280 说明:280 类型:80 取值:120 编码:40 修改时间:120" },
        { "gridHeaders", "PanelHeaders", "PopupMenuInterfaceParam",
            "id:0 参数:200 值:280 说明:280 类型:80 取值:120 编码:40 修改时间:120" },
        { "gridInterfacesMoni", "PanelInterfacesDebug", "PopupMenuInterfaceMoni",
            "id:0 名称:200 条件表达式:200 返回值:-1" },
        { "gridInterfacesTestData", "PanelTest", "", "id:0 代码:80 名称:80" },
        { "gridDbTestData", "PanelDbTestData", "PopupMenuGridDbTest", "id:0 代码:80 名称:80" },
    };
    const auto& layouts = mainGridLayouts();
    // This has to be an ASSERT: with more layouts than cases, the loop below would read past the
    // end of the array.
    ASSERT_EQ(layouts.size(), std::size(cases));
    for (size_t i = 0; i < layouts.size(); ++i) {
        SCOPED_TRACE(cases[i].grid);
        EXPECT_STREQ(layouts[i].grid, cases[i].grid);
        EXPECT_STREQ(layouts[i].panel, cases[i].panel);
        // A grid without a menu must give an empty string here. EXPECT_STREQ treats a null pointer
        // as different from "", so the two are not interchangeable.
        EXPECT_STREQ(layouts[i].popup, cases[i].popup);
        EXPECT_EQ(captions(layouts[i].columns), QString::fromUtf8(cases[i].columns));
    }
    // The check view and the second dictionary layout are not among the ten grids, so they are
    // compared on their own. The check layout repeats the code and name captions further right,
    // which means its columns can be told apart by index but not by caption.
    EXPECT_EQ(captions(dbCheckColumns()),
        QStringLiteral("id:0 代码:136 取值:136 类型:30 名称:80 筛选:40 类型:60 长度:40 编码:40 验重:40 "
                       "新建:40 代码:136 修改:40 名称:136 列表2:40 列表:60 信息:40 删除:40"));
    EXPECT_EQ(captions(dictOtherColumns()),
        QStringLiteral("id:0 表代码:100 id字段:100 name字段:100 where:128 说明:128 修改时间:120"));
}

TEST(GridLayouts, ApplyingLaysOutAfreshAndKeepsUnsetWidths)
{
    // The grid starts with another size, a custom width and an old text, so the expectations below
    // can only hold if applying the columns really resets the layout. The error code layout has
    // three columns: hidden, 120 wide and unset.
    TJStringDataGrid grid;
    grid.setRowColCount(5, 4);
    grid.setColWidths(2, 333);
    grid.setCells(1, 3, QStringLiteral("old"));
    applyColumns(grid, mainGridLayout(QStringLiteral("gridErrorCode"))->columns);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.RowHeights(0), 18);
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("错误码"));
    EXPECT_EQ(grid.Cells(2, 0), QStringLiteral("说明"));
    EXPECT_EQ(grid.ColWidths(0), 0);
    EXPECT_EQ(grid.ColWidths(1), 120);
    EXPECT_EQ(grid.ColWidths(2), 333); // fitted later, not here
}

// Columns meant to show a time stamp or a type name keep their width where the
// font fits the text and widen where it does not; hidden columns stay hidden.
TEST(GridWidths, ColumnsWidenToTheTextsTheyShow)
{
    const QString stamp = QStringLiteral("2024-04-20 10:00:00");
    // Two font sizes run the same expectations with narrower and wider text. The expected widths
    // are worked out from measured text, because the fonts installed differ from machine to
    // machine.
    for (const int pixels : { 12, 20 }) {
        SCOPED_TRACE(pixels);
        TJStringDataGrid grid;
        QFont font = grid.font();
        font.setPixelSize(pixels);
        // The font must be set before the text is measured and the columns are applied, since the
        // metrics follow the grid's font.
        grid.setFont(font);
        const int stampWidth = grid.fontMetrics().horizontalAdvance(stamp);
        // The check view's type column shows "int" or "bigint" in the case
        // the field was saved with; upper case is the widest.
        const int bigintWidth = grid.fontMetrics().horizontalAdvance(QStringLiteral("BIGINT"));

        applyColumns(grid, dbNormalColumns());
        EXPECT_EQ(grid.ColWidths(0), 0);
        EXPECT_EQ(grid.ColWidths(1), 136);
        EXPECT_GE(grid.ColWidths(11), std::max(120, stampWidth + 2));
        // A column widens exactly when the text plus 4 pixels no longer fits. A stamp 116 pixels
        // wide needs 120 and leaves the column at 120; one of 117 needs 121, so the column must
        // grow.
        EXPECT_EQ(grid.ColWidths(11) > 120, stampWidth + 4 > 120);

        applyColumns(grid, dbCheckColumns());
        EXPECT_GE(grid.ColWidths(3), std::max(30, bigintWidth + 2));
        // The same rule with a base of 30: a type name 26 pixels wide still fits, one of 27 widens
        // the column. Column 2 holds neither a stamp nor a type name and keeps its 136.
        EXPECT_EQ(grid.ColWidths(3) > 30, bigintWidth + 4 > 30);
        EXPECT_EQ(grid.ColWidths(2), 136);

        // The two ends of the rule: a hidden column is not opened by the text it would show, and a
        // column already wider than its text is not narrowed to it.
        EXPECT_EQ(widthShowing(grid, 0, { stamp }), 0);
        EXPECT_EQ(widthShowing(grid, 500, { stamp }), 500);
    }
}

TEST(GridWidths, FittedAndShrunk)
{
    // The fitted column gets what the other columns and the reserved 84 pixels leave over: 1000 -
    // 0 - 120 - 84 = 796. Small, zero and negative remainders are raised to the minimum.
    EXPECT_EQ(fittedWidth(1000, { 0, 120 }, 84), 796);
    EXPECT_EQ(fittedWidth(224, { 0, 120 }, 84), kMinFittedWidth); // exactly 20
    EXPECT_EQ(fittedWidth(150, { 0, 120 }, 84), kMinFittedWidth); // would be -54
    EXPECT_EQ(fittedWidth(204, { 0, 120 }, 84), kMinFittedWidth); // would be 0

    // The results follow (width - 12) / 2 for shrinking and width * 2 + 12 for restoring, so 40
    // gives 14 and 14 gives 40. Halves round to the even number: 81 gives 34.5 and becomes 34, 83
    // gives 35.5 and becomes 36. An odd width therefore does not survive the round trip: 81
    // shrinks to 34, which restores to 80.
    const struct {
        int width;
        bool shrinked;
        int result;
    } cases[] = { { 40, false, 14 }, { 14, true, 40 }, { 81, false, 34 }, { 83, false, 36 },
        { 80, false, 34 }, { 34, true, 80 } };
    for (const auto& c : cases)
        EXPECT_EQ(shrinkWidth(c.width, c.shrinked), c.result) << c.width << " " << c.shrinked;
}

// Builds a full field record as the service would send it. The flag argument fills primarykey,
// isfilter and isupdate together, so one call switches all three. The name and comment are encoded
// to prove that the rows decode them, and checkduplication is " N " with blanks to prove that
// flags are trimmed before they are compared.
Json field(const char* type, const char* flag, const char* length)
{
    return Json { { "id", "7" }, { "code", "user_name" }, { "name", enc("用户名") }, { "datatype", type },
        { "length", length }, { "precisions", "0" }, { "primarykey", flag }, { "notnull", "Y" },
        { "defaultvalue", "" }, { "comment", enc("登录 名") }, { "dictionarycode", "sex" },
        { "updatetime", "2024-05-01" }, { "isfilter", flag }, { "ischinese", "N" },
        { "checkduplication", " N " }, { "isnew", "Y" }, { "isupdate", flag }, { "islist2", "N" },
        { "islist", "Y" }, { "isinfo", "N" }, { "isdelete", "Y" } };
}

TEST(FieldRows, NormalAndCheckLayouts)
{
    // In both layouts a flag of "N" and a number of "0" show as blank cells, so precision "0" and
    // primary key "N" come out empty while notnull "Y" stays.
    EXPECT_EQ(dbFieldRow(field("varchar", "N", "32"), false),
        QStringList({ "7", "user_name", "用户名", "varchar", "32", "", "", "Y", "", "登录 名", "sex",
            "2024-05-01" }));
    // A flag other than "N" is shown as it is stored and not turned into "Y".
    EXPECT_EQ(dbFieldRow(field("varchar", "X", "0"), false)[6], QStringLiteral("X"));
    EXPECT_EQ(dbFieldRow(field("varchar", "N", "0"), false)[4], QString());

    // The check row has 18 cells in the order of the check columns, with code and name each
    // appearing twice. Cell 3 is blank here because varchar is not one of the integer types that
    // get repeated there.
    EXPECT_EQ(dbFieldRow(field("varchar", "N", "32"), true),
        QStringList({ "7", "user_name", "sex", "", "用户名", "", "varchar", "32", "", "", "Y", "user_name",
            "", "用户名", "", "Y", "", "Y" }));
    // An integer type fills both the narrow cell 3 and the full type cell 6, keeping its letter
    // case. Flag "Y" reaches the filter cell 5, and length "0" leaves cell 7 blank.
    const QStringList big = dbFieldRow(field("BIGINT", "Y", "0"), true);
    EXPECT_EQ(big[3], QStringLiteral("BIGINT"));
    EXPECT_EQ(big[6], QStringLiteral("BIGINT"));
    EXPECT_EQ(big[5], QStringLiteral("Y"));
    EXPECT_EQ(big[7], QString());
    // A stored type of "0" counts as no type and shows blank.
    EXPECT_EQ(dbFieldRow(field("0", "N", "1"), true)[6], QString());
    // Numbers in the reply read as their text.
    EXPECT_EQ(dbFieldRow(Json { { "id", 12 }, { "length", 0 } }, false)[0], QStringLiteral("12"));
    // The zero rule also holds when the length arrives as a JSON number. This record has just two
    // keys, so the row builder must cope with the absent ones as well.
    EXPECT_EQ(dbFieldRow(Json { { "id", 12 }, { "length", 0 } }, false)[4], QString());
}

TEST(FieldRows, FieldListLine)
{
    // Codes are joined with a comma and a space, and a numeric code reads as its text. An empty
    // list still gives the heading.
    EXPECT_EQ(fieldListLine(Json::array({ { { "code", "id" } }, { { "code", "name" } }, { { "code", 3 } } })),
        QStringLiteral("复制字段列表：id, name, 3"));
    EXPECT_EQ(fieldListLine(Json::array()), QStringLiteral("复制字段列表："));
}

TEST(FieldRows, CommentOrDictionaryValues)
{
    // After trimming, a source with exactly one dot is a table and field pair and not a
    // dictionary, and so is a blank one. Empty parts count: "." has two parts and is not a
    // dictionary, while "x.." has three and is.
    const struct {
        const char* source;
        bool dictionary;
    } cases[] = { { "", false }, { "   ", false }, { "t_user.id", false }, { " sex ", true },
        { "a.b.c", true }, { ".", false }, { "x..", true } };
    for (const auto& c : cases)
        EXPECT_EQ(valueSourceIsDictionary(QString::fromUtf8(c.source)), c.dictionary) << c.source;

    // Each value goes on its own line under the heading, as the code, a space and the decoded
    // name.
    const Json reply { { "code", "ok" },
        { "data",
            Json::array({ { { "code", "1" }, { "name", enc("男") } },
                { { "code", "2" }, { "name", enc("女") } } }) } };
    EXPECT_EQ(dictionaryValuesText(&reply), QStringLiteral("对应的字典值：\n1 男\n2 女"));
    // An empty value list adds nothing; only a missing reply shows the heading alone.
    const Json empty { { "code", "ok" }, { "data", Json::array() } };
    EXPECT_EQ(dictionaryValuesText(&empty), QString());
    // A successful reply without a data key is treated like one with an empty list.
    const Json noData { { "code", "ok" } };
    EXPECT_EQ(dictionaryValuesText(&noData), QString());
    EXPECT_EQ(dictionaryValuesText(nullptr), QStringLiteral("对应的字典值："));
}

TEST(ListRows, DictionaryErrorCodePromptAndMock)
{
    const Json value { { "id", "1" }, { "code", "M" }, { "name", enc("男") }, { "descs", enc("说 明") },
        { "updatetime", "t" } };
    EXPECT_EQ(dictionaryValueRow(value), QStringList({ "1", "M", "男", "说 明", "t" }));
    const Json other { { "id", "9" }, { "tablecode", "t_user" }, { "tableid", "userid" },
        { "tablename", "username" }, { "tablewhere", enc("state=1") }, { "descs", enc("用户") },
        { "updatetime", "t" } };
    // The first cell is "1" although the record's id is "9", so the id is not passed through in
    // this row.
    EXPECT_EQ(dictionaryOtherRow(other),
        QStringList({ "1", "t_user", "userid", "username", "state=1", "用户", "t" }));
    // The name field goes out encoded and shows decoded; a text no encoding
    // gives shows as stored.
    for (const auto& [stored, shown] : { std::pair { "order_no%2B1+%25", "order_no+1 %" },
             std::pair { "%E7%94%A8%E6%88%B7+%E5%90%8D", "用户 名" }, std::pair { "a%zz", "a%zz" } }) {
        // Works on a copy, so each round changes only the table name. In the first text %2B
        // becomes a plus sign, the bare plus a space and %25 a percent sign. "a%zz" is not a valid
        // escape and stays whole.
        Json row = other;
        row["tablename"] = stored;
        // value(3) gives an empty string if the row is too short, so the test reports a mismatch
        // instead of stopping on a bad index.
        EXPECT_EQ(dictionaryOtherRow(row).value(3), QString::fromUtf8(shown)) << stored;
    }
    EXPECT_EQ(errorCodeRow(Json { { "id", "4" }, { "code", "210" }, { "descs", enc("重复") } }),
        QStringList({ "4", "210", "重复" }));
    EXPECT_EQ(promptRow(Json {
                  { "id", "5" }, { "code", "P1" }, { "name", enc("标题") }, { "descs", enc("内容") } }),
        QStringList({ "5", "P1", "标题", "内容" }));
    EXPECT_EQ(mockReplyRow(Json { { "id", 6 }, { "name", enc("成功") }, { "expressions", enc("a=1") },
                  { "returnvalue", enc("{\"code\":\"ok\"}") } }),
        QStringList({ "6", "成功", "a=1", "{\"code\":\"ok\"}" }));
}

TEST(ParameterText, EntriesAndFields)
{
    // Entries are split at "&" and fields at commas, and both are trimmed. Each row has eight
    // cells: a running number from 1, then seven fields, padded with blanks. An eighth field such
    // as "extra" is dropped, and "N" in the sixth field shows blank. An empty entry keeps its
    // place, so "a&&c" style text numbers c as 3, and an empty text still gives one blank row to
    // edit.
    const struct {
        const char* text;
        std::vector<QStringList> rows;
    } cases[] = {
        { "", { { "1", "", "", "", "", "", "", "" } } },
        { "name,张三,姓名,varchar,,Y,2024-05-01",
            { { "1", "name", "张三", "姓名", "varchar", "", "Y", "2024-05-01" } } },
        { "name,张三,姓名,varchar,,N,2024-05-01",
            { { "1", "name", "张三", "姓名", "varchar", "", "", "2024-05-01" } } },
        { " a , 1 & b,2", { { "1", "a", "1", "", "", "", "", "" }, { "2", "b", "2", "", "", "", "", "" } } },
        { "a,1,,,,,,extra&&c",
            { { "1", "a", "1", "", "", "", "", "" }, { "2", "", "", "", "", "", "", "" },
                { "3", "c", "", "", "", "", "", "" } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parameterRows(QString::fromUtf8(c.text)), c.rows) << c.text;
}

TEST(ParameterText, SubPageAfterLoading)
{
    // Page 0 is "get" and page 1 is "post"; other pages are left alone. With automatic change on,
    // POST text alone leads to 1, and text in both leads to 0 even from page 1. With neither
    // filled the page stays, as 1 does here. With it off, the current page is kept although only
    // POST has text.
    const struct {
        int current;
        const char* post;
        const char* get;
        bool autoChange;
        int result;
    } cases[] = {
        { 0, "a,1", "", true, 1 }, // POST only: "get" moves to "post"
        { 0, "a,1", "b,2", true, 0 }, // both: ends on "get"
        { 1, "a,1", "b,2", true, 0 }, { 1, "a,1", "", true, 1 }, { 0, "", "b,2", true, 0 },
        { 1, "", "", true, 1 }, { 3, "a,1", "b,2", true, 3 }, // "说明" stays
        { 6, "a,1", "", true, 6 }, { 0, "a,1", "", false, 0 }, // right after the parameter dialog saved
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            parameterSubPage(c.current, QString::fromUtf8(c.post), QString::fromUtf8(c.get), c.autoChange),
            c.result)
            << c.current << " " << c.post << " / " << c.get;
}

// Writes a sheet as its row count, a bar and the cells as column,row=value in stored order, so the
// placement order is checked too. The value is filled in last, so a percent sequence inside it is
// not taken for a placeholder.
QString sheetText(const TestDataSheet& s)
{
    QStringList cells;
    for (const TestDataCell& c : s.cells)
        cells << QStringLiteral("%1,%2=%3").arg(c.col).arg(c.row).arg(c.value);
    return QString::number(s.rowCount) + QLatin1Char('|') + cells.join(QLatin1Char(' '));
}

TEST(TestDataSheetPlacement, RecordsByTheirOwnLength)
{
    // The codes map to columns 1, 2 and 3, and records start at row 2. The row count is 2 plus the
    // number of records, but at least 3, so an empty sheet still has one data row.
    const QStringList codes { "id", "name", "age" };
    using Items = std::vector<TestDataItem>;
    // A new record starts where the name of the first item comes round again. In the short records
    // case "id" returns at every third item, so eight items make four rows and 2 + 4 = 6 in all.
    // An unknown field gets no cell but does not shift its neighbours: age still lands in column
    // 3. An empty first name gives nothing to split by, so no cells are placed.
    const struct {
        const char* what;
        Items items;
        const char* sheet;
    } cases[] = {
        { "none", {}, "3|" },
        { "two full records",
            { { "id", "1" }, { "name", "a" }, { "age", "9" }, { "id", "2" }, { "name", "b" },
                { "age", "8" } },
            "4|1,2=1 2,2=a 3,2=9 1,3=2 2,3=b 3,3=8" },
        { "letter case", { { "ID", "1" }, { "Name", "a" } }, "3|1,2=1 2,2=a" },
        // A field added after the records were saved: two-item records, one
        // per row, and none dropped.
        { "short records",
            { { "id", "1" }, { "name", "a" }, { "id", "2" }, { "name", "b" }, { "id", "3" }, { "name", "c" },
                { "id", "4" }, { "name", "d" } },
            "6|1,2=1 2,2=a 1,3=2 2,3=b 1,4=3 2,4=c 1,5=4 2,5=d" },
        { "unknown field skipped", { { "id", "1" }, { "gone", "x" }, { "age", "5" }, { "id", "2" } },
            "4|1,2=1 3,2=5 1,3=2" },
        { "empty first name", { { "", "1" }, { "name", "a" } }, "3|" },
        { "one item per record", { { "age", "1" }, { "age", "2" } }, "4|3,2=1 3,3=2" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sheetText(placeTestData(codes, c.items)), QString::fromUtf8(c.sheet)) << c.what;
    // The first matching column takes an item.
    EXPECT_EQ(sheetText(placeTestData({ "a", "A" }, { { "a", "x" } })), QStringLiteral("3|1,2=x"));
}

TEST(MenuRules, ByRightsAndSelection)
{
    // With the first argument true, editing shows on each of these pages. Without it the two rules
    // are opposites: the test grid hides its items on page 2 only, the table view shows them on
    // page 2 only.
    for (int page : { 0, 1, 2 }) {
        EXPECT_TRUE(dbTestEditVisible(true, page));
        EXPECT_EQ(dbTestEditVisible(false, page), page != 2) << page;
        EXPECT_TRUE(tableViewEditVisible(true, page));
        EXPECT_EQ(tableViewEditVisible(false, page), page == 2) << page;
    }
    // Both rules need hasU. With a selection, both ask for image 3. With nothing selected they
    // part ways: the dictionary items show, since the fourth case expects them, while the document
    // item needs a selected entry.
    const struct {
        bool hasU;
        bool selected;
        int image;
        bool dictionary;
        bool document;
    } cases[] = {
        { true, true, 0, false, false },
        { true, true, 3, true, true },
        { false, true, 3, false, false },
        { true, false, 0, true, false },
        { false, false, 0, false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dictionaryItemsVisible(c.hasU, c.selected, c.image), c.dictionary)
            << c.hasU << c.selected << c.image;
        EXPECT_EQ(documentEditVisible(c.hasU, c.selected, c.image), c.document)
            << c.hasU << c.selected << c.image;
    }
}

TEST(RequestUrl, AddressPathCodeAndQuery)
{
    // The row with an empty value must vanish from the query, and the blank in "x y" must turn
    // into a plus sign.
    const std::vector<std::pair<QString, QString>> rows { { "a", "1" }, { "b", "" }, { "c", "x y" } };
    // Rows go into the address for GET but not for POST. An address with qzmoni gets qztest=1 for
    // either method. If the only row has an empty value, no bare question mark is left behind. In
    // the last case the value is percent-encoded as UTF-8 while the name stays as written, and an
    // empty address leaves just the path and query.
    const struct {
        const char* address;
        const char* method;
        std::vector<std::pair<QString, QString>> rows;
        const char* url;
    } cases[] = {
        { "http://h/", "GET", rows, "http://h/user/get?a=1&c=x+y" },
        { "http://h/", "POST", rows, "http://h/user/get" },
        { "http://h/qzmoni/", "POST", rows, "http://h/qzmoni/user/get?qztest=1" },
        { "http://h/qzmoni/", "GET", {}, "http://h/qzmoni/user/get?qztest=1" },
        { "http://h/", "GET", { { "b", "" } }, "http://h/user/get" },
        { "", "GET", { { "名", "值" } }, "user/get?名=%E5%80%BC" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(requestUrl(QString::fromUtf8(c.address), QString::fromUtf8(c.method),
                      QStringLiteral("user/"), QStringLiteral("get"), c.rows),
            QString::fromUtf8(c.url))
            << c.address << " " << c.method;
}

} // namespace
