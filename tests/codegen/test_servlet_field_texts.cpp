/*
 * Pins the exact Java source lines and JSON objects that the field functions build from one table
 * field, and the lookup of a table's id by its code. Most tests run a table of cases: each case
 * becomes an FField through field(code, type, flags, note, dictionary), goes through one or more
 * functions, and the returned text is compared character for character. The expected lines show
 * which rule wins when type, flags, sign and dictionary code meet. Tests share just the constant
 * type list, so they can run in any order.
 */
#include "CodegenTestSupport.h"
#include "codegen/ServletFieldTexts.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace codegentest;

namespace {
// Eight lower-case types, then "Date" and "INT", which differ from "date" and "int" in case alone.
// Type matching is case-sensitive, so these two must come out like text columns. The expected
// lists of the next test are matched to this one by index, so an added or moved type needs the
// same change in all three.
const QStringList kTypes
    = { "int", "bigint", "decimal", "float", "datetime", "time", "date", "varchar", "Date", "INT" };
}

// Runs one field through the three functions a servlet uses for input: the plain request read, the
// read of a list filter, and the condition built from that filter. All three must agree on the
// Java variable, which is named after the field code.
TEST(ServletFieldTexts, RequestAndFilterReadersByType)
{
    // The default for an absent parameter follows the type: -1 for numbers, null for the time
    // types, an empty string for the rest.
    const QStringList request = {
        R"(int c = CommFunc.getRequestInt(request, "c", -1);// n)",
        R"(long c = CommFunc.getRequestLong(request, "c", -1);// n)",
        R"(double c = CommFunc.getRequestDouble(request, "c", -1);// n)",
        R"(float c = CommFunc.getRequestFloat(request, "c", -1);// n)",
        R"(Timestamp c = CommFunc.getRequestTimestamp(request, "c", null);// n)",
        R"(Time c = CommFunc.getRequestTime(request, "c", null);// n)",
        R"(Date c = CommFunc.getRequestDate(request, "c", null);// n)",
        R"(String c = CommFunc.getRequestString(request, "c", "");// n)",
        R"(String c = CommFunc.getRequestString(request, "c", "");// n)",
        R"(String c = CommFunc.getRequestString(request, "c", "");// n)",
    };
    // Differs from the plain reads at datetime, time and date alone. Those are read as String,
    // because their filter carries a range, and the note gains a suffix saying so.
    const QStringList filter = {
        request[0],
        request[1],
        request[2],
        request[3],
        R"(String c = CommFunc.getRequestString(request, "c", "");// n（时间段）)",
        R"(String c = CommFunc.getRequestString(request, "c", "");// n（时间段）)",
        R"(String c = CommFunc.getRequestString(request, "c", "");// n（日期段）)",
        request[7],
        request[8],
        request[9],
    };
    // The operator follows the type: "=" for numbers, the pair ">=,<=" for the two ends of a
    // range, "like" for text. "Date" and "INT" are written as "varchar", so the type passed on is
    // the one the text was chosen by, not the column's own spelling.
    const QStringList where = {
        R"(paList.add(new WhereDTO("c", c, "int", "="));// n)",
        R"(paList.add(new WhereDTO("c", c, "bigint", "="));// n)",
        R"(paList.add(new WhereDTO("c", c, "decimal", "="));// n)",
        R"(paList.add(new WhereDTO("c", c, "float", "="));// n)",
        R"(paList.add(new WhereDTO("c", c, "datetime", ">=,<="));// n（时间段）)",
        R"(paList.add(new WhereDTO("c", c, "time", ">=,<="));// n（时间段）)",
        R"(paList.add(new WhereDTO("c", c, "date", ">=,<="));// n（日期段）)",
        R"(paList.add(new WhereDTO("c", c, "varchar", "like"));// n)",
        R"(paList.add(new WhereDTO("c", c, "varchar", "like"));// n)",
        R"(paList.add(new WhereDTO("c", c, "varchar", "like"));// n)",
    };
    for (int i = 0; i < kTypes.size(); ++i) {
        // No flags are set, so the type alone decides the three lines.
        const FField ff = field("c", kTypes[i], {}, "n");
        EXPECT_EQ(javaRequest2(ff), request[i]) << kTypes[i].toStdString();
        EXPECT_EQ(javaRequestFilter(ff), filter[i]) << kTypes[i].toStdString();
        EXPECT_EQ(javaFilterWhereByRequest(ff), where[i]) << kTypes[i].toStdString();
    }
}

// The sign says which end of a range is bound. It changes the line for datetime, time and date;
// "int" and "varchar" give their usual line even with "begin".
TEST(ServletFieldTexts, FilterBindingBySignAndType)
{
    // The part shared by all expected lines, up to the type argument. With sign "begin" a date
    // continues with getDateBegin("c") and the range note; with an empty sign it continues with
    // the bare variable c and the plain note. Text is wrapped in "%" for a like search.
    const QString head = R"(QzSelect.addPsParamByRequest(ps, request, p, "c", )";
    const struct {
        QString type, sign, line;
    } cases[] = {
        { "int", "begin", head + R"("int", c);// n)" },
        { "float", "", head + R"("float", c);// n)" },
        { "datetime", "begin", head + R"("datetime", CommFunc.getDatetimeBegin("c"));// n（时间段）)" },
        { "datetime", "end", head + R"("datetime", CommFunc.getDatetimeEnd("c"));// n（时间段）)" },
        { "datetime", "", head + R"("datetime", c);// n)" },
        { "time", "begin", head + R"("time", CommFunc.getTimeBegin("c"));// n（时间段）)" },
        { "time", "end", head + R"("time", CommFunc.getTimeEnd("c"));// n（时间段）)" },
        { "date", "begin", head + R"("date", CommFunc.getDateBegin("c"));// n（日期段）)" },
        { "date", "end", head + R"("date", CommFunc.getDateEnd("c"));// n（日期段）)" },
        { "date", "", head + R"("date", c);// n)" },
        { "varchar", "begin", head + R"("varchar", "%" + c + "%");// n)" },
        { "Date", "begin", head + R"("varchar", "%" + c + "%");// n)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(javaFilterPsParamByRequest(field("c", c.type, {}, "n"), c.sign), c.line)
            << c.type.toStdString() << "/" << c.sign.toStdString();
}

// Flags outrank the type, and a time flag outranks a user flag: a varchar with both iscreatetime
// and isupdateuser binds systemDatetime through setTimestamp. Without flags the setter follows the
// type, and an unknown type falls back to setString.
TEST(ServletFieldTexts, StatementBindingByTypeAndTimeUserFlags)
{
    const struct {
        QString type;
        std::initializer_list<const char*> flags;
        QString line;
    } cases[] = {
        { "int", {}, "ps.setInt(3, c);// n" },
        { "bigint", {}, "ps.setLong(3, c);// n" },
        { "decimal", {}, "ps.setDouble(3, c);// n" },
        { "float", {}, "ps.setFloat(3, c);// n" },
        { "datetime", {}, "ps.setTimestamp(3, c);// n" },
        { "time", {}, "ps.setTime(3, c);// n" },
        { "date", {}, "ps.setDate(3, c);// n" },
        { "varchar", {}, "ps.setString(3, c);// n" },
        { "Date", {}, "ps.setString(3, c);// n" },
        { "INT", {}, "ps.setString(3, c);// n" },
        { "varchar", { "iscreateuser" }, "ps.setString(3, logonUserid);// n" },
        // The user id is text, whatever the column's type.
        { "int", { "isupdateuser" }, "ps.setString(3, logonUserid);// n" },
        { "varchar", { "iscreatetime", "isupdateuser" }, "ps.setTimestamp(3, systemDatetime);// n" },
        { "date", { "isupdatetime" }, "ps.setTimestamp(3, systemDatetime);// n" },
    };
    for (const auto& c : cases) {
        const FField ff = field("c", c.type, c.flags, "n");
        // The JDBC parameter index is passed by reference and moved on by each call, so
        // consecutive calls number the placeholders of one statement without gaps.
        int order = 3;
        EXPECT_EQ(javaSqlParam2(ff, order), c.line) << c.type.toStdString();
        EXPECT_EQ(order, 4);
        // The second function must give the same line with the next index. Starting at 3, the
        // first call writes 3 and leaves 4, this one writes 4 and leaves 5. The expected line is
        // copied first because replace changes the string it is called on.
        EXPECT_EQ(javaSqlParamNew2(ff, order), QString(c.line).replace("(3,", "(4,")) << c.type.toStdString();
        EXPECT_EQ(order, 5);
    }
}

// Here date, time and datetime are bound with setString, unlike in the statement binding above,
// because the Java variable holding the filter is a String. Time and user flags still take
// precedence over the type.
TEST(ServletFieldTexts, FilterBindingMatchesTheFilterReadAsText)
{
    // javaRequestFilter reads date, time and datetime filters as String.
    const struct {
        QString type;
        std::initializer_list<const char*> flags;
        QString line;
    } cases[] = {
        { "datetime", {}, "ps.setString(2, c);// n" },
        { "time", {}, "ps.setString(2, c);// n" },
        { "date", {}, "ps.setString(2, c);// n" },
        { "int", {}, "ps.setInt(2, c);// n" },
        { "float", {}, "ps.setFloat(2, c);// n" },
        { "varchar", {}, "ps.setString(2, c);// n" },
        { "datetime", { "iscreatetime" }, "ps.setTimestamp(2, systemDatetime);// n" },
        { "int", { "iscreateuser" }, "ps.setString(2, logonUserid);// n" },
    };
    for (const auto& c : cases) {
        // Starts at 2 so that a fixed index of 1 would show up; one call must leave 3.
        int order = 2;
        const FField ff = field("c", c.type, c.flags, "n");
        EXPECT_EQ(javaSqlParamFilter(ff, order), c.line) << c.type.toStdString();
        EXPECT_EQ(order, 3);
        // The variable it binds is the one the filter read declares.
        if (c.flags.size() == 0) {
            // The text before the first space of the filter read is the Java type it declares. For
            // datetime that is "String" and the binding starts with ps.setString, so both sides
            // are true; for int both are false. A mismatch would generate Java that does not
            // compile. Flagged fields are left out since they bind systemDatetime or logonUserid
            // instead of the declared variable.
            EXPECT_EQ(javaRequestFilter(ff).section(QLatin1Char(' '), 0, 0) == QLatin1String("String"),
                c.line.startsWith(QLatin1String("ps.setString")))
                << c.type.toStdString();
        }
    }
}

// Each field adds one piece to the SQL values list. The flags are tried in a fixed order, shown by
// the cases with two of them: isaddone beats iscreatetime, iscreatetime beats isorder, and isorder
// beats iscreateuser. The type counts when no flag applies.
TEST(ServletFieldTexts, BatchInsertLineByFlagsTypeAndLastField)
{
    const QString head = "sInsert = sInsert + ";
    // The value read from the posted row. Number types, float included, put it into the SQL bare,
    // and other types put it between single quotes.
    const QString json = R"(jsonObject.get("c").getAsString())";
    const struct {
        QString type;
        std::initializer_list<const char*> flags;
        // The last field must not leave a comma behind. A quoted value then ends in "'" instead of
        // "',", and a bare one adds "" instead of ",".
        bool last;
        QString line;
    } cases[] = {
        { "bigint", { "isaddone", "iscreatetime" }, false, head + R"(String.valueOf(maxId + i) + ",";)" },
        { "datetime", { "iscreatetime", "isorder" }, false, head + R"~("now()" + ",";)~" },
        { "datetime", { "isupdatetime" }, true, head + R"~("now()" + "";)~" },
        { "int", { "isorder", "iscreateuser" }, false, head + R"(String.valueOf(i + 1) + ",";)" },
        { "varchar", { "iscreateuser" }, true, head + R"("'" + logonUserid + "'";)" },
        { "varchar", { "isupdateuser" }, false, head + R"("'" + logonUserid + "',";)" },
        { "varchar", {}, false, head + R"("'" + )" + json + R"( + "',";)" },
        { "int", {}, false, head + json + R"( + ",";)" },
        { "bigint", {}, true, head + json + R"( + "";)" },
        // The types no flag covers: numbers bare, everything else quoted.
        { "decimal", {}, false, head + json + R"( + ",";)" },
        { "float", {}, true, head + json + R"( + "";)" },
        { "datetime", {}, false, head + R"("'" + )" + json + R"( + "',";)" },
        { "date", {}, false, head + R"("'" + )" + json + R"( + "',";)" },
        { "time", {}, true, head + R"("'" + )" + json + R"( + "'";)" },
        { "text", {}, false, head + R"("'" + )" + json + R"( + "',";)" },
        { "INT", {}, false, head + R"("'" + )" + json + R"( + "',";)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(javaInsertInto(field("c", c.type, c.flags), c.last), c.line) << c.type.toStdString();
}

// Covers both forms of a result line: the value itself, and the display name looked up from a
// dictionary. The type picks the ResultSet getter, and the time types are also turned into
// strings.
TEST(ServletFieldTexts, JsonRowByTypeChineseAndDictionary)
{
    const struct {
        QString type;
        std::initializer_list<const char*> flags;
        // Matters for text with ischinese: "info" encodes the value as Base64, while "list"
        // filters it like other text. An int with ischinese under "info" keeps getInt, so the flag
        // has no effect on numbers.
        QString sign;
        QString line;
    } cases[] = {
        { "int", {}, "list", R"(row.put("c", rs.getInt("c"));// n)" },
        { "bigint", {}, "list", R"(row.put("c", rs.getLong("c"));// n)" },
        { "decimal", {}, "list", R"(row.put("c", rs.getDouble("c"));// n)" },
        { "float", {}, "list", R"(row.put("c", rs.getFloat("c"));// n)" },
        { "datetime", {}, "list", R"(row.put("c", CommFunc.datetimeToString(rs.getTimestamp("c")));// n)" },
        { "time", {}, "list", R"(row.put("c", CommFunc.timeToString(rs.getTime("c")));// n)" },
        { "date", {}, "list", R"(row.put("c", CommFunc.dateToString(rs.getDate("c")));// n)" },
        { "varchar", {}, "info", R"(row.put("c", CommFunc.filterStr(rs.getString("c")));// n)" },
        { "varchar", { "ischinese" }, "list", R"(row.put("c", CommFunc.filterStr(rs.getString("c")));// n)" },
        { "varchar", { "ischinese" }, "info",
            R"(row.put("c", CommFunc.encodeBase64(rs.getString("c")));// n)" },
        { "Date", { "ischinese" }, "info", R"(row.put("c", CommFunc.encodeBase64(rs.getString("c")));// n)" },
        { "INT", {}, "list", R"(row.put("c", CommFunc.filterStr(rs.getString("c")));// n)" },
        { "int", { "ischinese" }, "info", R"(row.put("c", rs.getInt("c"));// n)" },
    };
    // With false as second argument the plain value is written, under the field code with the
    // given suffix, here empty, into the Java variable named by the fourth argument.
    for (const auto& c : cases)
        EXPECT_EQ(javaDataList2(field("c", c.type, c.flags, "n"), false, "", "row", c.sign), c.line)
            << c.type.toStdString() << "/" << c.sign.toStdString();

    // How the dictionary code becomes the name passed to getNameById. It is trimmed, and with
    // exactly one dot the part before it is taken and trimmed again, so " a .b" gives "a"; "a.b.c"
    // has two dots and stays whole. A field called FlowStatus, in any of the two spellings tried,
    // uses WorkflowDefinition whatever its own dictionary code is.
    const struct {
        QString code, dict;
        QString line;
    } byName[] = {
        { "c", " payType ",
            R"(data.put("c_Name", CommFunc.getNameById("payType", rs.getInt("c")));// n_名称)" },
        { "c", "a.b", R"(data.put("c_Name", CommFunc.getNameById("a", rs.getInt("c")));// n_名称)" },
        { "c", " a .b", R"(data.put("c_Name", CommFunc.getNameById("a", rs.getInt("c")));// n_名称)" },
        { "c", "a.b.c", R"(data.put("c_Name", CommFunc.getNameById("a.b.c", rs.getInt("c")));// n_名称)" },
        { "FlowStatus", "",
            R"(data.put("FlowStatus_Name", CommFunc.getNameById("WorkflowDefinition", rs.getInt("FlowStatus")));// n_名称)" },
        { "flowstatus", "wf.x",
            R"(data.put("flowstatus_Name", CommFunc.getNameById("WorkflowDefinition", rs.getInt("flowstatus")));// n_名称)" },
    };
    // With true the line writes the name: the key is the code plus "_Name", and the note gains
    // "_名称". The id is read with getInt.
    for (const auto& c : byName)
        EXPECT_EQ(javaDataList2(field(c.code, "int", {}, "n", c.dict), true, "_Name", "data", "list"), c.line)
            << c.dict.toStdString();
}

// Covers the lines that replace a field's mark in the HTML of the new, update and info pages. A
// dictionary code turns the first two into a dropdown and the third into a name; a blank one, such
// as " ", counts as none and leaves the choice to the type.
TEST(ServletFieldTexts, PageMarksByDictionaryAndType)
{
    // The known dictionary codes. A trimmed, case-exact match gets the prefix "dictionary.", so "
    // payType " becomes "dictionary.payType" while "PayType" stays as written. The info line uses
    // no prefix, and a dotted code such as "a.b" is kept whole here.
    const QStringList dicts = { "payType", "sex" };
    const QString r = R"(sHtml = sHtml.replaceAll("@c@", )";
    const struct {
        // Without a dictionary the new page gets an empty value, as there is no row yet, while
        // update and info read the same column. Datetime and date are formatted; time goes through
        // getString like text.
        QString type, dict;
        QString newLine, updateLine, infoLine;
    } cases[] = {
        { "int", " payType ", r + R"(CommFunc.getDropdownList("dictionary.payType", 0, 7));// n)",
            r + R"(CommFunc.getDropdownList("dictionary.payType", 0, 7));// n)",
            r + R"(CommFunc.getNameById("payType", rs.getInt("c")));// n)" },
        { "int", "a.b", r + R"(CommFunc.getDropdownList("a.b", 0, 7));// n)",
            r + R"(CommFunc.getDropdownList("a.b", 0, 7));// n)",
            r + R"(CommFunc.getNameById("a.b", rs.getInt("c")));// n)" },
        { "int", "PayType", r + R"(CommFunc.getDropdownList("PayType", 0, 7));// n)",
            r + R"(CommFunc.getDropdownList("PayType", 0, 7));// n)",
            r + R"(CommFunc.getNameById("PayType", rs.getInt("c")));// n)" },
        { "datetime", "", r + R"("");// n)", r + R"(CommFunc.datetimeToString(rs.getTimestamp("c")));// n)",
            r + R"(CommFunc.datetimeToString(rs.getTimestamp("c")));// n)" },
        { "date", " ", r + R"("");// n)", r + R"(CommFunc.dateToString(rs.getDate("c")));// n)",
            r + R"(CommFunc.dateToString(rs.getDate("c")));// n)" },
        { "time", "", r + R"("");// n)", r + R"(rs.getString("c"));// n)", r + R"(rs.getString("c"));// n)" },
        { "Date", "", r + R"("");// n)", r + R"(rs.getString("c"));// n)", r + R"(rs.getString("c"));// n)" },
    };
    for (const auto& c : cases) {
        const FField ff = field("c", c.type, {}, "n", c.dict);
        EXPECT_EQ(javaReplaceNew2(ff, dicts), c.newLine) << c.dict.toStdString();
        EXPECT_EQ(javaReplaceUpdate2(ff, dicts), c.updateLine) << c.dict.toStdString();
        EXPECT_EQ(javaReplaceInfo2(ff), c.infoLine) << c.dict.toStdString();
    }
}

// A field has a name to show when its dictionary code is not blank. The note tells the two kinds
// apart: exactly one dot means a dynamic dictionary, named by the part before the dot, and
// otherwise the trimmed code is shown whole.
TEST(ServletFieldTexts, DictionaryNotesAndSampleQuotes)
{
    const struct {
        QString dict;
        bool changes;
        QString note;
    } cases[] = {
        { "", false, "" },
        { "  ", false, "" },
        { " payType ", true, "（字典：payType）" },
        { "a.b", true, "（动态字典：a）" },
        { "a.b.c", true, "（字典：a.b.c）" },
    };
    for (const auto& c : cases) {
        const FField ff = field("c", "int", {}, "n", c.dict);
        EXPECT_EQ(isChangeToName(ff), c.changes) << c.dict.toStdString();
        EXPECT_EQ(getDictName(ff), c.note) << c.dict.toStdString();
    }
    for (const QString& t : kTypes) {
        // Sample values go without quotes for these three types. Float is quoted here, although
        // the batch insert writes it bare, so the two type lists cannot be merged.
        const bool bare = t == "int" || t == "bigint" || t == "decimal";
        EXPECT_EQ(yinhao(field("c", t)), bare ? "" : "\"") << t.toStdString();
    }
}

// Within one database the first match counts, but a later database with a match replaces the
// earlier result. Codes are compared case-sensitively, and "-1" means not found.
TEST(ServletFieldTexts, TableIdTakesTheLastDatabaseWithAnExactMatch)
{
    // "orderDetail" matches id 6 and then 7 in the first database, where 6 stands, and 9 in the
    // third, which wins. The id may be a string or a number. A database whose tables are not an
    // array, or are absent, is passed over without ending the search.
    const auto db = nlohmann::ordered_json::parse(R"({"code":"ok","data":[
        {"databaseid":"1","tables":[{"tableid":"5","tablecode":"OrderDetail"},{"tableid":"6","tablecode":"orderDetail"},
                                    {"tableid":"7","tablecode":"orderDetail"}]},
        {"databaseid":"2","tables":"broken"},
        {"databaseid":"3","tables":[{"tableid":9,"tablecode":"orderDetail"}]},
        {"databaseid":"4"}]})");
    EXPECT_EQ(getTableId(db, "orderDetail"), "9");
    EXPECT_EQ(getTableId(db, "OrderDetail"), "5");
    EXPECT_EQ(getTableId(db, "orderdetail"), "-1");
    EXPECT_EQ(
        getTableId(
            nlohmann::ordered_json::parse(
                R"({"data":[{"tables":[{"tableid":"1","tablecode":"a"},{"tableid":"2","tablecode":"a"}]}]})"),
            "a"),
        "1")
        << "the first match within one database";
    // A null document and one whose root is an array must give the not-found id too, not an
    // exception.
    EXPECT_EQ(getTableId(nlohmann::ordered_json(), "a"), "-1");
    EXPECT_EQ(getTableId(nlohmann::ordered_json::parse("[1,2]"), "a"), "-1");
}

// Compares the whole text, because key order is part of the result and parsing alone would not
// show a change in it.
TEST(ServletFieldTexts, ParameterObjectsAreOrderedEscapedAndFiltered)
{
    // Two ways of handling special characters meet here. Code and type are JSON-escaped and keep
    // their value. The name has its characters replaced: "<" and ">" become "《" and "》", the comma
    // "，", both quote marks "“", and the backslash a space.
    FField ff = field("c\"x", "var\\char", { "notnull", "isnew", "islist2" }, "名<称>,'\"\\");
    // A blank length must come out as "0". The flags that are not set are still written, as "N".
    ff.sLength = " ";
    ff.sPrecisions = "2";
    ff.sComment = "a,b";
    ff.sDictionarycode = "d<1>";
    const QString expected
        = R"({"paramType":"post","code":"c\"x","value":"","name":"名《称》，““ ","datatype":"var\\char",)"
          R"("length":"0","precisions":"2","primarykey":"N","notnull":"Y","defaultvalue":"",)"
          R"("comment":"a，b","tableCode":"t","isChildTable":"N","isrealkey":"N","isaddone":"N",)"
          R"("iscreatetime":"N","isupdatetime":"N","checkduplication":"N","checkbykey":"N",)"
          R"("isstatus":"N","ischinese":"N","isfilter":"N","isorder":"N","iscreateuser":"N",)"
          R"("isupdateuser":"N","isnew":"Y","isupdate":"N","isdelete":"N","islist":"N","isinfo":"N",)"
          R"("ismutiselect":"N","mutiselectcondition":"","filtercondition":"","dictionarycode":"d《1》",)"
          R"("isnew2":"N","isupdate2":"N","islist2":"Y"})";
    EXPECT_EQ(getParamDetail(ff, "post", "t"), expected);
    // Parsing proves that the escaped text is valid JSON and that the quote inside the code
    // survives the round trip.
    const auto parsed = nlohmann::ordered_json::parse(getParamDetail(ff, "post", "t").toStdString());
    EXPECT_EQ(parsed.size(), 37u);
    EXPECT_EQ(parsed["code"], "c\"x");

    // A range filter is described as text: both variants report "varchar" and add the range suffix
    // to the name, in line with the String that the filter read declares.
    const FField range = field("d", "datetime", { "isfilter" }, "日");
    const auto dt = nlohmann::ordered_json::parse(getParamDetailDatetime(range, "get", "t").toStdString());
    EXPECT_EQ(dt["name"], "日（时间段）");
    EXPECT_EQ(dt["datatype"], "varchar");
    EXPECT_EQ(dt["paramType"], "get");
    // The same datetime field goes through the date variant, so the suffix is set by the function
    // called and not by the field's type.
    const auto d = nlohmann::ordered_json::parse(getParamDetailDate(range, "get", "t").toStdString());
    EXPECT_EQ(d["name"], "日（日期段）");
    EXPECT_EQ(d["datatype"], "varchar");
}
