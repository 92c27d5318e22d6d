// The field grid editor's rules without widgets: the save checks in their
// order, the insert-list members, the create-table preview, the field
// picker's copies into both target grids, and the value picker's search and
// sort.
#include "dialogs/FieldEditRules.h"

#include "service/BatchInsertList.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using fieldedit::CellAt;

namespace {

// Handed to checkRows as the list of permitted types and also expected word for word at the end of
// the unknown-type message, so its leading blank and its commas are part of the compared text.
const QString kTypes = QStringLiteral(
    " varchar, int, bigint, decimal, float, date, datetime, time, text, geometr, point, linestring, polygon, "
    "multipoint, multilinestring, multipolygon, geometrycollection");

// A data row of the field grid: the given columns set, the others empty.
using Row = std::map<int, QString>;

// Stands in for the grid: every row is padded to kFieldColumns cells, so the rules can ask for a
// column that a case did not set and get a null string instead of running past the end.
struct Rows {
    std::vector<QStringList> cells;
    explicit Rows(const std::vector<Row>& rows)
    {
        for (const Row& r : rows) {
            QStringList c;
            for (int col = 0; col < fieldedit::kFieldColumns; ++col)
                c << (r.count(col) ? r.at(col) : QString());
            cells.push_back(c);
        }
    }
    // The accessor takes the column first and the row second, with rows counted from 0. It
    // captures this, so the Rows object must outlive every call made through the returned
    // function; the tests keep it in a local for that reason.
    CellAt at() const
    {
        return [this](int col, int row) { return cells.at(std::size_t(row)).at(col); };
    }
    int count() const { return int(cells.size()); }
};

// Fills columns 1 to 4. Without a length, cell 4 is present but null, which reads the same as a
// column left out.
Row field(const QString& code, const QString& name, const QString& type, const QString& length = QString())
{
    return { { 1, code }, { 2, name }, { 3, type }, { 4, length } };
}

// Returns the value of the first pair with this key. The marker for a missing key is not an empty
// string, so a member that was left out cannot pass for one that was sent empty.
QString member(const BatchRow& row, std::string_view key)
{
    for (const auto& [k, v] : row)
        if (k == key)
            return v;
    return QStringLiteral("<none>");
}

} // namespace

// Each case is built to fail in one place, or in two places where the point is which check wins. A
// failure carries the message and the cell to go to, and the checks run over the whole grid one
// after another: a zero varchar length in row 0 loses to an empty type in row 1, because types are
// finished before lengths begin.
TEST(FieldEditRules, ChecksStopAtTheFirstFailureInTheirOrder)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        QString message; // empty: passes
        // For a case that passes, row and col are not compared; the -1 and 0 given there are only
        // fillers.
        int row;
        int col; // the offending cell's column, where the current cell goes
    };
    const QString typesMessage = QStringLiteral("字段类型只能为：") + kTypes;
    // For duplicates the later row of the pair is reported, with its text as typed: "id" then "id
    // " gives "id " at row 1. The search starts from the first row that has a twin, so a, b, b, A
    // reports row 3 (the twin of row 0) and not row 2. Comparison uses the text as it would be
    // sent, so "a,b" and "a，b" collide once the comma has become full-width. Cells that are blank
    // after trimming are left out of it.
    const Case cases[] = {
        { "codes differ only in case", { field("ID", "a", "int"), field("id", "b", "int") }, "字段重复：id",
            1, 1 },
        { "a trailing blank is the same code as sent", { field("id", "a", "int"), field("id ", "b", "int") },
            "字段重复：id ", 1, 1 },
        { "an inner blank is removed as sent",
            { field("my field", "a", "int"), field("myfield", "b", "int") }, "字段重复：myfield", 1, 1 },
        { "the twin of the first duplicated code is named",
            { field("a", "1", "int"), field("b", "2", "int"), field("b", "3", "int"),
                field("A", "4", "int") },
            "字段重复：A", 3, 1 },
        { "blank codes are no duplicates",
            { field("", "a", "int"), field("  ", "b", "int"), field("k", "c", "int") }, "", -1, 0 },
        { "names differ only in case", { field("a", "Name", "int"), field("b", "name", "int") },
            "字段重复：name", 1, 2 },
        { "a trailing blank is the same name as sent", { field("a", "n", "int"), field("b", "n ", "int") },
            "字段重复：n ", 1, 2 },
        { "names differ after the SQL filter only", { field("a", "a,b", "int"), field("b", "a，b", "int") },
            "字段重复：a，b", 1, 2 },
        { "blank names are no duplicates", { field("a", " ", "int"), field("b", " ", "int") }, "", -1, 0 },
        { "duplicates come before types", { field("a", "x", ""), field("a", "y", "") }, "字段重复：a", 1, 1 },
        { "an empty type", { field("id", "a", "int"), field("name", "b", " ") }, "字段类型不能为空！", 1, 3 },
        { "an added empty row", { field("id", "a", "int"), Row {} }, "字段类型不能为空！", 1, 3 },
        { "an unknown type", { field("id", "a", "int"), field("x", "b", "varchar2", "5") }, typesMessage, 1,
            3 },
        { "upper-case VARCHAR passes", { field("id", "a", "VARCHAR", "32") }, "", -1, 0 },
        { "varchar length 0", { field("id", "a", "int"), field("nm", "b", "varchar", "0") },
            "varchar类型长度不能为空或0！nm", 1, 4 },
        { "varchar length empty", { field("n m", "b", "varchar", "") }, "varchar类型长度不能为空或0！n m", 0,
            4 },
        { "varchar length blanks", { field("nm", "b", "varchar", "  ") }, "varchar类型长度不能为空或0！nm", 0,
            4 },
        { "varchar length a1", { field("nm", "b", "varchar", "a1") }, "varchar类型长度只能是数字！nm", 0, 4 },
        { "varchar length with a leading blank", { field("nm", "b", "varchar", " 50") },
            "varchar类型长度只能是数字！nm", 0, 4 },
        { "varchar length below zero", { field("nm", "b", "varchar", "-5") }, "varchar类型长度只能是数字！nm",
            0, 4 },
        { "types come before lengths", { field("a", "x", "varchar", "0"), field("b", "y", "") },
            "字段类型不能为空！", 1, 3 },
        { "a reserved code", { field("id", "a", "int"), field("DESC", "b", "int") },
            "字段代码不能是数据库关键字！关键字有：desc", 1, 1 },
        { "a reserved code with a blank inside", { field("de sc", "b", "int") },
            "字段代码不能是数据库关键字！关键字有：desc", 0, 1 },
        { "a row with a type and nothing else passes", { field("", "", "int") }, "", -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rows rows(c.rows);
        const auto failure = fieldedit::checkRows(rows.at(), rows.count(), kTypes);
        if (c.message.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, which is when the
            // optional holds a value, so the dereference is valid.
            EXPECT_FALSE(failure.has_value()) << failure->message.toStdString();
            continue;
        }
        // Has to be an ASSERT: the lines below dereference the optional, and reading an empty one
        // is undefined. It also ends the test, so later cases are not run after such a failure.
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->row, c.row);
        EXPECT_EQ(failure->col, c.col);
    }
}

TEST(FieldEditRules, RowsBecomeInsertListMembersThroughTheirFilters)
{
    struct Case {
        const char* what;
        Row row;
        // Only the members a case is about; the rest of the row is not compared.
        std::vector<std::pair<const char*, QString>> expected;
    };
    // The filters differ by column. A code loses its blanks and gets a capital first letter, so "
    // my field " is sent as "Myfield"; a comma turns full-width and a double quote becomes “.
    // Names also have angle brackets and single quotes replaced, while the default value and the
    // comment change nothing but the double quote. The type decides which numbers survive:
    // datetime sends 0 for both, varchar keeps 32 but sends precision 0, decimal keeps 10 and 2.
    const Case cases[] = {
        { "datetime drops length and precision", { { 1, "t" }, { 3, "datetime" }, { 4, "19" }, { 5, "3" } },
            { { "datatype", "datetime" }, { "length", "0" }, { "precisions", "0" } } },
        { "varchar keeps its length, not its precision",
            { { 1, "t" }, { 3, " VARCHAR " }, { 4, "32" }, { 5, "2" } },
            { { "datatype", "varchar" }, { "length", "32" }, { "precisions", "0" } } },
        { "decimal keeps both", { { 1, "t" }, { 3, "decimal" }, { 4, "10" }, { 5, "2" } },
            { { "length", "10" }, { "precisions", "2" } } },
        { "blank numbers and flags", { { 1, "t" }, { 3, "int" }, { 4, " " } },
            { { "length", "0" }, { "precisions", "0" }, { "primarykey", "N" }, { "notnull", "N" },
                { "islist2", "N" }, { "isnew2", "N" } } },
        { "code with blanks around and inside", { { 1, " my field " } }, { { "code", "Myfield" } } },
        { "code with a comma", { { 1, "a,b" } }, { { "code", "A，b" } } },
        { "code with a quote, a backslash and a tab", { { 1, "a\"b\\c\td" } }, { { "code", "A“bc\td" } } },
        { "name filtered and trimmed", { { 2, " <用户>,'名' " } }, { { "name", "《用户》，“名“" } } },
        { "comment and default keep all but the quote",
            { { 8, "it's \\ \"x\"" }, { 9, "说 \"hi\" \\ <b>,\r\nok" } },
            { { "defaultvalue", "it's \\ “x“" }, { "comment", "说 “hi“ \\ <b>,\r\nok" } } },
        { "conditions and value source through the SQL filter",
            { { 28, "a,b" }, { 29, "1-5" }, { 30, "t_user.id" } },
            { { "mutiselectcondition", "a，b" }, { "filtercondition", "1-5" },
                { "dictionarycode", "t_user.id" } } },
        { "checked flags stay", { { 6, "Y" }, { 7, "Y" }, { 33, "Y" } },
            { { "primarykey", "Y" }, { "notnull", "Y" }, { "islist2", "Y" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rows rows({ c.row });
        const BatchRow sent = fieldedit::fieldRow(rows.at(), 0);
        // Columns 1 to 33 give one member each and column 0 gives none. The size is asserted first
        // because front() and back() on an empty row would be undefined.
        ASSERT_EQ(sent.size(), 33u);
        EXPECT_EQ(sent.front().first, "code");
        EXPECT_EQ(sent.back().first, "islist2");
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(member(sent, key), value) << key;
    }
}

// A type alone does not make a row worth sending. The first two rows have blank codes and names,
// where a tab counts as blank too, and are skipped; a name without a code, or a code without a
// name, is enough.
TEST(FieldEditRules, RowsWithoutCodeAndNameAreNotSentAndTheListStaysJson)
{
    const Rows rows(
        { field("", "", "int"), field(" ", "\t", "int"), field("", "名", ""), field("c", "", "") });
    std::vector<bool> sends;
    for (int r = 0; r < rows.count(); ++r)
        sends.push_back(fieldedit::sendsRow(rows.at(), r));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(sends, (std::vector<bool> { false, false, true, true }));

    // Pasted tabs, quotes, backslashes and line breaks keep the list parseable.
    const Rows pasted({ { { 1, "a\tb" }, { 2, "x\"\\\ny" }, { 9, "c\\\"\r\n" }, { 3, "int" } } });
    // The name and the comment both hold a backslash, but with different results: the name filter
    // leaves a blank in its place, while the comment keeps it, so the list builder has to escape
    // it along with the line break.
    const QString text = BatchInsertList::build({ fieldedit::fieldRow(pasted.at(), 0) });
    // With exceptions turned off, a bad text gives a discarded value, which the next line can
    // report together with the text itself.
    const auto list = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    ASSERT_FALSE(list.is_discarded()) << text.toStdString();
    EXPECT_EQ(list["data"][0]["code"], "A\tb");
    EXPECT_EQ(list["data"][0]["name"], "x“ \ny");
    EXPECT_EQ(list["data"][0]["comment"], "c\\“\r\n");
}

TEST(FieldEditRules, PreviewListsEveryRowAndTheKeysLast)
{
    // Column 11 adds auto_increment and column 6 collects the row into the key line. The last row
    // is empty on purpose, to show that the preview does not drop rows that a save would leave
    // out.
    const Rows keyed({ { { 1, "id" }, { 3, "bigint" }, { 6, "Y" }, { 7, "Y" }, { 11, "Y" } },
        { { 1, "tenant" }, { 3, "int" }, { 6, "Y" }, { 7, "Y" } },
        { { 1, "memo" }, { 3, "varchar" }, { 4, "200" }, { 8, "x" }, { 9, "备注" } }, Row {} });
    // The empty row prints as the three-blank indent, the blank between code and type, and a
    // comma. That comma is there because the key line follows; the keys themselves are joined with
    // " ,".
    EXPECT_EQ(fieldedit::createTableText("t_user", "用户", keyed.at(), keyed.count()),
        QString("drop table if exists t_user;\r\n"
                "\r\n"
                "/*==============================================================*/\r\n"
                "/* Table: t_user用户   */\r\n"
                "/*==============================================================*/\r\n"
                "create table t_user\r\n"
                "(\r\n"
                "   id bigint not null auto_increment,\r\n"
                "   tenant int not null,\r\n"
                "   memo varchar(200) default 'x',\r\n"
                "    ,\r\n"
                "   primary key (id ,tenant)\r\n"
                ");"));

    // No key here, so the last row must end without a comma. The datetime length 19 is dropped,
    // the decimal default 5 is quoted and the int default 0 is not.
    const Rows plain({ { { 1, "a" }, { 3, "decimal" }, { 4, "10" }, { 5, "2" }, { 8, "5" } },
        { { 1, "b" }, { 3, "datetime" }, { 4, "19" } }, { { 1, "c" }, { 3, "int" }, { 8, "0" } } });
    EXPECT_EQ(fieldedit::createTableText("t", "", plain.at(), plain.count()),
        QString("drop table if exists t;\r\n\r\n"
                "/*==============================================================*/\r\n"
                "/* Table: t   */\r\n"
                "/*==============================================================*/\r\n"
                "create table t\r\n(\r\n"
                "   a decimal(10,2) default '5',\r\n"
                "   b datetime,\r\n"
                "   c int default 0\r\n"
                ");"));
}

// Every cell is given a value naming its source and column (p for the picker, f and q for the
// targets), so a copy that is off by one column shows up in the comparison.
TEST(FieldEditRules, PickedFieldsFillFieldAndParameterRows)
{
    QStringList picked;
    for (int col = 0; col < fieldedit::kPickerColumns; ++col)
        picked << QStringLiteral("p%1").arg(col);

    QStringList fieldRow;
    for (int col = 0; col < fieldedit::kFieldColumns; ++col)
        fieldRow << QStringLiteral("f%1").arg(col);
    fieldedit::pickIntoFieldRow(picked, fieldRow);
    // Columns 1 to 30 are copied straight across, 31 and 32 are emptied, and columns 0 and 33 keep
    // what the row had.
    QStringList expectedField { "f0" };
    for (int col = 1; col <= 30; ++col)
        expectedField << QStringLiteral("p%1").arg(col);
    expectedField << ""
                  << ""
                  << "f33";
    EXPECT_EQ(fieldRow, expectedField);

    QStringList paramRow;
    for (int col = 0; col < 37; ++col)
        paramRow << QStringLiteral("q%1").arg(col);
    fieldedit::pickIntoParamRow(picked, QStringLiteral("t_order"), paramRow);
    // The parameter grid has extra columns, so the copy shifts: p1 stays at 1, an empty cell is
    // put at 2, p2 to p9 land one column further on, the table name and "N" fill 11 and 12, and
    // p10 to p30 land three further on, at 13 to 33. Column 0 and the last three keep their own
    // values.
    QStringList expectedParam { "q0", "p1", "", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "t_order",
        "N" };
    for (int col = 10; col <= 30; ++col)
        expectedParam << QStringLiteral("p%1").arg(col);
    expectedParam << "q34"
                  << "q35"
                  << "q36";
    EXPECT_EQ(paramRow, expectedParam);
}

// The position is passed by reference and carries the search from one call to the next. Starting
// at -1, the trimmed text is found at 1, then at 2; the third call finds nothing and resets the
// position, so the fourth finds 1 again.
TEST(FieldEditRules, SearchFindsEachOccurrenceThenStartsOver)
{
    const QStringList names { "性别", "订单状态", "用户状态", "城市" };
    int current = -1;
    std::vector<int> hits;
    for (int i = 0; i < 4; ++i)
        hits.push_back(fieldedit::searchNames(names, QStringLiteral(" 状态 "), current));
    EXPECT_EQ(hits, (std::vector<int> { 1, 2, -1, 1 }));
    current = -1;
    EXPECT_EQ(fieldedit::searchNames(names, QStringLiteral("城"), current), 3);
    // An empty search text matches nothing, and it also clears a position left by an earlier
    // search.
    current = 1;
    EXPECT_EQ(fieldedit::searchNames(names, QString(), current), -1);
    EXPECT_EQ(current, -1);
}

// The result is a list of indexes into keys, not the sorted texts; true sorts ascending. Area and
// area are equal without case and stay as 1, 3 in both directions, so the descending order is not
// simply the ascending one reversed, which would end in 3, 1.
TEST(FieldEditRules, SortIgnoresAsciiCaseAndKeepsTiesInOrder)
{
    const QStringList keys { "sex", "Area", "city", "area" };
    EXPECT_EQ(fieldedit::sortedOrder(keys, false), (std::vector<int> { 0, 2, 1, 3 }));
    EXPECT_EQ(fieldedit::sortedOrder(keys, true), (std::vector<int> { 1, 3, 2, 0 }));
}
