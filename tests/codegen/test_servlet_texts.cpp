/*
 * Checks the texts that buildServletTexts puts in place of the servlet templates' placeholders,
 * and the helpers that find a detail table and read the template fragments. A typical case makes a
 * Table, which holds a field reply and an input pointing at it, changes the input, calls build()
 * and compares single placeholders through text(). The expected strings are exact to the tab and
 * the line end: long lists break with a lone CR, while rows are joined with CR LF. The fragment
 * and template cases read real files, from a temporary folder and from the source tree.
 */
#include "CodegenTestSupport.h"
#include "codegen/ServletTexts.h"
#include "common/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace codegentest;
using json = nlohmann::ordered_json;

namespace {

// Indents of the second line of a broken list. Six tabs are the usual depth; the seventh comes in
// when a duplicate check is already known at the point of the break.
const QString T6 = "\t\t\t\t\t\t";
const QString T7 = "\t\t\t\t\t\t\t";

// Holds a reply together with the input that refers to it, so that a test can change either one
// before it calls build().
struct Table {
    json reply;
    json detail;
    ServletTableInput input;

    explicit Table(std::initializer_list<json> fields, const QString& code = "t")
        : reply(fieldsReply(fields))
    {
        // The input keeps the address of this object's own reply and not a copy, so fields pushed
        // into the reply after construction are seen by build(). tableOf relies on that.
        input.jsonFields = &reply;
        input.tableCode_real = code;
        input.tableName = "表";
        // The grid starts with the table itself and nothing else, so a case has no detail table
        // until it sets another list.
        input.tableCodeList = { code };
        input.strListDictionary = servletDictionaryCodes();
        // The fragments are set by position, so this order has to follow the members of
        // ServletFragments. Short, distinct marks show which one was picked: a workflow table
        // without a detail table yields NW for @java_detail_workflow_new@ and UW for the update.
        input.fragments = { "NDW", "ND", "NN", "NW", "UDW", "UD", "UN", "UW", "DD" };
    }
    // Reads the input at the time of the call, so one Table can be changed and built again, as the
    // class path checks do.
    ServletTexts build() const { return buildServletTexts(input); }
};

// n fields named f1 ... fn with the same type and flags.
std::vector<json> numbered(int n, std::initializer_list<const char*> flags)
{
    std::vector<json> out;
    // Counting from 1 puts fk at index k - 1; the duplicate check case below uses the same offset
    // when it flags a field.
    for (int i = 1; i <= n; ++i)
        out.push_back(fieldJson(QString("f%1").arg(i), "int", flags));
    return out;
}

// Takes a list made at run time, which the initializer_list constructor cannot. It starts from an
// empty table and appends to the reply's data array.
Table tableOf(const std::vector<json>& fields, const QString& code = "t")
{
    Table t({}, code);
    for (const auto& f : fields)
        t.reply["data"].push_back(f);
    return t;
}

} // namespace

TEST(ServletTexts, TableWithoutFieldsLeavesListsEmptyButTheExportQuotes)
{
    // With exceptions switched off, parse hands back a discarded value instead of throwing. That
    // gives a reply that is present but is no JSON, beside a null pointer and an object without
    // data.
    json notJson = json::parse("x", nullptr, false);
    json noData = { { "code", "ok" } };
    for (const json* reply : std::initializer_list<const json*> { nullptr, &notJson, &noData }) {
        Table t({});
        t.input.jsonFields = reply;
        const ServletTexts s = t.build();
        EXPECT_FALSE(s.hasFields);
        // The replacement list is complete even without fields, so every placeholder still gets a
        // text, if an empty one. The number equals the size of servletPlaceholders() checked
        // further down.
        EXPECT_EQ(s.replacements.size(), 78u);
        for (const char* name : { "@java_request_new@", "@java_sql_insertFields@", "@java_data_list@",
                 "@java_runParam_insert@", "@java_maxid_new@", "@java_orderby@" })
            EXPECT_EQ(s.text(name), "") << name;
        // No lone quote: the export's column arrays stay empty and compile.
        EXPECT_EQ(s.text("@java_exportExcel_code@"), "");
        EXPECT_EQ(s.text("@java_exportExcel_name@"), "");
        // The comma belongs to the text itself and stands without any detail column; when there
        // are columns they follow it, as in ,"c1","c2".
        EXPECT_EQ(s.text("@java_paramsDetailList@"), ",");
        // Joining the five parameter lists lets one check show that none of them has an entry.
        EXPECT_TRUE((s.paramsNew + s.paramsUpdate + s.paramsDelete + s.paramsList + s.paramsInfo).isEmpty());
        EXPECT_EQ(s.sList + s.sListApp + s.sInfo, "");
    }
}

TEST(ServletTexts, FieldObjectsWithMissingMembersReadAsEmptyAndNo)
{
    // 42 and null are no objects, yet each still counts as a field with an empty code and no
    // flags. The islist of the third entry is the number 1 and not a text.
    json reply = json::parse(R"({"code":"ok","data":[42, null, {"code":"A","isnew":"Y","islist":1}]})");
    Table t({});
    t.input.jsonFields = &reply;
    const ServletTexts s = t.build();
    EXPECT_TRUE(s.hasFields);
    // Empty codes join as empty items: no separator stands before the first
    // non-empty one.
    EXPECT_EQ(s.text("@java_sql_insertFields@"), "A");
    // One mark is written for each of the three entries, because this text does not ask for isnew.
    // The run parameters on the next line do ask for it and therefore hold A alone.
    EXPECT_EQ(s.text("@java_sql_insertValues@"), "?,?,?");
    EXPECT_EQ(s.text("@java_runParam_insert@"), R"("A")");
    EXPECT_EQ(s.text("@java_data_list@"), "") << "a flag that is no text reads as no";
    // The comma between two values is inside the SQL text being put together, so the first two
    // rows end in a quote and a comma and the last one in the quote alone.
    EXPECT_EQ(s.text("@java_insertInto_str@"),
        "\t\t\t\t\t\tsInsert = sInsert + \"'\" + jsonObject.get(\"\").getAsString() + \"',\";\r\n"
        "\t\t\t\t\t\tsInsert = sInsert + \"'\" + jsonObject.get(\"\").getAsString() + \"',\";\r\n"
        "\t\t\t\t\t\tsInsert = sInsert + \"'\" + jsonObject.get(\"A\").getAsString() + \"'\";");
}

TEST(ServletTexts, LongListsBreakBeforeTheEighthItem)
{
    // Holds the seven items before the break, with the comma that ends their line. The eighth item
    // opens the next line.
    const QString plain8 = R"("f1","f2","f3","f4","f5","f6","f7",)";
    // The depth of the break is settled when the eighth item is reached. A checked field at place
    // 3 has been met by then and gives seven tabs; one at place 9 comes after the break has been
    // written, so six tabs remain.
    const struct {
        const char* what;
        int checkAt; // 0: no duplicate check
        QString insert;
    } cases[] = {
        { "no check", 0, plain8 + "\r" + T6 + R"("f8","f9")" },
        { "check among the first eight", 3, plain8 + "\r" + T7 + R"("f8","f9")" },
        { "check only after the break", 9, plain8 + "\r" + T6 + R"("f8","f9")" },
    };
    for (const auto& c : cases) {
        // The fields are made anew for each case, so a checkduplication flag set for one does not
        // carry over to the next.
        auto fields = numbered(9, { "isnew" });
        if (c.checkAt > 0)
            fields[c.checkAt - 1]["checkduplication"] = "Y";
        EXPECT_EQ(tableOf(fields).build().text("@java_runParam_insert@"), c.insert) << c.what;
    }

    // A key that is also updated adds nothing but still counts.
    auto fields = numbered(8, { "isupdate" });
    // K goes in front and takes the first count without writing anything. f1 to f6 are then counts
    // two to seven, and f7 is the eighth, so the break falls before f7 and not before f8.
    fields.insert(fields.begin(), fieldJson("K", "int", { "isupdate", "isrealkey" }));
    EXPECT_EQ(tableOf(fields).build().text("@java_runParam_update@"),
        R"("f1","f2","f3","f4","f5","f6",)" + QString("\r") + T6 + R"("f7","f8")");

    // The list's break always has six tabs and sits in both export lists.
    auto listed = numbered(9, { "islist", "checkduplication" });
    const ServletTexts s = tableOf(listed).build();
    // The fields carry checkduplication from the first one on, which would give seven tabs in the
    // insert list; here the break keeps six.
    EXPECT_EQ(s.text("@java_exportExcel_code@"),
        R"("f1","f2","f3","f4","f5","f6","f7",)" + QString("\r") + T6 + R"("f8","f9")");
    // The names break at the same place as the codes. A field made without a name gets its code
    // followed by 名, which is where f8名 comes from.
    EXPECT_TRUE(s.text("@java_exportExcel_name@").contains(QString("\r") + T6 + "\"f8名\",\"f9名\""));
}

TEST(ServletTexts, FieldLoopEdgeCases)
{
    {
        // "FlowStatus" exactly stays out of the update request reading only.
        const ServletTexts s = Table({ fieldJson("FlowStatus", "int", { "isupdate" }),
                                         fieldJson("flowstatus", "int", { "isupdate" }) })
                                   .build();
        // The comparison is exact in case: FlowStatus is left out of the reading while flowstatus,
        // in small letters, is read like any other int field.
        const QString req = s.text("@java_request_update@");
        EXPECT_FALSE(req.contains("int FlowStatus = CommFunc.getRequestInt(request, \"FlowStatus\", -1)"));
        EXPECT_TRUE(req.contains("int flowstatus = CommFunc.getRequestInt(request, \"flowstatus\", -1)"));
        EXPECT_TRUE(req.endsWith("// 动作, 默认提交")) << "the workflow lines come last";
        // The field that is not read above is still registered as a post parameter, and the next
        // check finds it in the replace text as well.
        EXPECT_TRUE(s.paramsUpdate.value(0).startsWith(R"({"paramType":"post","code":"FlowStatus")"));
        EXPECT_TRUE(s.text("@java_replace_Update@").contains("\"@FlowStatus@\""));
    }
    {
        // Create and update time together; create user with update time.
        const ServletTexts s
            = Table({ fieldJson("T", "datetime", { "isnew", "isupdate", "iscreatetime", "isupdatetime" }),
                        fieldJson("U", "varchar", { "isnew", "isupdate", "iscreateuser", "isupdatetime" }) })
                  .build();
        // On insert the create flags decide, so U becomes sysuser. On update the update time flag
        // decides, so the same U becomes sysdatetime. T takes the system time both times.
        EXPECT_EQ(s.text("@java_runParam_insert@"), R"("T=sysdatetime","U=sysuser")");
        EXPECT_EQ(s.text("@java_runParam_update@"), R"("T=sysdatetime","U=sysdatetime")");
        EXPECT_EQ(s.text("@java_sqlParam_update@"), "")
            << "create flags keep a field out of the update binds";
        // Both fields have isnew, yet neither is registered as a parameter of the insert: their
        // values come from sysdatetime and sysuser and not from the caller.
        EXPECT_TRUE(s.paramsNew.isEmpty());
    }
    {
        // The last of two auto-numbered and of two checked fields wins.
        const ServletTexts s = Table({ fieldJson("A", "int", { "isaddone", "checkduplication" }),
                                         fieldJson("B", "int", { "isaddone", "checkduplication" }) })
                                   .build();
        // These two placeholders have room for one name, so B replaces A.
        EXPECT_EQ(s.text("@java_maxid_new@"), "B");
        EXPECT_EQ(s.text("@java_checkRepetName@"), "B");
        // The condition and its binds collect both checked fields. They have to keep the same
        // order, since the binds go by position: A is 1 and B is 2.
        EXPECT_EQ(s.text("@java_where_checkRepet@"), "A=? and B=?");
        EXPECT_EQ(s.text("@java_sqlParam_checkRepet@"),
            "\t\t\t\tps.setInt(1, A);// A名\r\n\t\t\t\tps.setInt(2, B);// B名");
        EXPECT_TRUE(s.hasCheckDuplication);
    }
}

TEST(ServletTexts, KeyTheDatabaseDoesNotNumberJoinsTheDuplicateCheckAndTheNextId)
{
    // K is a key the servlet numbers, A one the database numbers, C a checked
    // column, N a plain one.
    // C is entered on 新建: the check has its value (a check of a field that
    // is neither entered nor changed is refused by the run).
    const ServletTexts s
        = Table({ fieldJson("K", "int", { "isrealkey" }), fieldJson("A", "int", { "isrealkey", "isaddone" }),
                    fieldJson("C", "int", { "checkduplication", "isnew" }), fieldJson("N", "int", {}) })
              .build();
    EXPECT_EQ(
        s.text("@java_request_NewUpdate@"), "\t\tint C = CommFunc.getRequestInt(request, \"C\", -1);// C名")
        << "the value the check binds is read where it binds it";
    // K has no checkduplication flag and joins because it is a key without isaddone. A is a key
    // too, but its isaddone keeps it out, and N has neither mark.
    EXPECT_EQ(s.text("@java_where_checkRepet@"), "K=? and C=?");
    EXPECT_EQ(s.text("@java_sqlParam_checkRepet@"),
        "\t\t\t\tps.setInt(1, K);// K名\r\n\t\t\t\tps.setInt(2, C);// C名");
    // The field name for the repeat message comes from the checked column C, although K stands
    // first in the condition.
    EXPECT_EQ(s.text("@java_checkRepetName@"), "C");
    // The next number is looked for under the same K: K=? is the condition and A is the column
    // that gets the number.
    EXPECT_EQ(s.text("@java_where_maxid@"), "K=?");
    EXPECT_EQ(s.text("@java_sqlParam_maxid@"), T6 + "ps.setInt(1, K);// K名");
    EXPECT_EQ(s.text("@java_maxid_new@"), "A");
    // The readings have one key to a line and K comes first, so the part before the first CR LF is
    // K's line. Without a CR LF indexOf would give -1, and left(-1) returns the whole text.
    const QString keyRequests = s.text("@java_request_info@");
    EXPECT_EQ(s.text("@java_request_newMuti@"), keyRequests.left(keyRequests.indexOf("\r\n")))
        << "only K is read for the next id";
}

TEST(ServletTexts, UsersNamesStayInTheirCommentsAndStringLiterals)
{
    // Names as users type them; codes are Java names by then.
    const QString name = QStringLiteral("单\"价\\u000a*/\r\n'x\\");
    // One name brings together what can break generated source: a double quote, a Unicode escape
    // of a line feed, the end of a block comment, a real line break, an apostrophe and a backslash
    // at the very end.
    Table t({ fieldJson("p", "varchar", { "isnew", "islist", "isinfo", "isfilter" }, name) });
    t.input.tableName = QStringLiteral("订单*/\r\n\\u002a/");
    const ServletTexts s = t.build();
    // One line each, no Unicode escape for javac to read, no end of a block
    // comment.
    const QString comment = QStringLiteral("单\"价\\\\u000a*/  'x\\");
    // javac turns Unicode escapes into characters before it looks for comments, so an escaped line
    // feed would end a // comment and leave the rest as code. A doubled backslash is not read as
    // an escape. The real CR and LF become one space each.
    EXPECT_EQ(s.text("@java_request_new@"),
        QStringLiteral("\t\tString p = CommFunc.getRequestString(request, \"p\", \"\");// ") + comment);
    EXPECT_EQ(s.text("@java_filter_WhereByRequest@"),
        QStringLiteral("\t\t\t\tpaList.add(new WhereDTO(\"p\", p, \"varchar\", \"like\"));// ") + comment);
    // The end mark of a block comment is split by a space in the table name, while the field names
    // in // comments keep theirs, where it has no effect.
    EXPECT_EQ(s.text("@tableName@"), QStringLiteral("订单* /  \\\\u002a/"));
    // In string literals: escaped for Java, and for the script array the
    // column titles are.
    EXPECT_EQ(s.text("@java_dataDridParam_colNames@"),
        QStringLiteral("'单\\\"价\\\\\\\\u000a*/\\\\r\\\\n\\\\'x\\\\\\\\'"));
    // Here the literal is read by Java alone, so a backslash becomes two and the apostrophe stays
    // as it is. The column titles above are also read as script, which makes four backslashes out
    // of one and escapes the apostrophe.
    EXPECT_EQ(s.text("@java_exportExcel_name@"), QStringLiteral("\"单\\\"价\\\\u000a*/\\r\\n'x\\\\\""));
    // What no service sees changed: the registration keeps the name as sent.
    EXPECT_TRUE(s.paramsNew.join(QString()).contains(QStringLiteral("单“价")));
}

TEST(ServletTexts, DictionaryAndWorkflowRowsOfTheLists)
{
    const QString five = "\t\t\t\t\t";
    const QString six = T6;
    // Builds the expected row that puts a looked-up name. For p the name goes under the field's
    // own code; for flowstatus it goes under flowstatus_Name, next to the raw number.
    auto row = [](const QString& code, const QString& dict) {
        return QString(R"(row.put("%1%3", CommFunc.getNameById("%2", rs.getInt("%1")));// n_名称)")
            .arg(code, dict, code == "p" ? "" : "_Name");
    };
    const QString rawP = R"(row.put("p", rs.getInt("p"));// n)";
    const QString rawF = R"(row.put("flowstatus", rs.getInt("flowstatus"));// n)";
    // The dictionary code is trimmed, so " payType " looks up payType, and cut at the dot, so a.b
    // looks up a. A table whose code ends in Detail keeps the raw value and adds p_Name in the pc
    // list, but has the name alone in the app list. flowstatus is looked up in WorkflowDefinition
    // whatever its dictionary says; the dictionary decides only whether the app list has the name
    // row too.
    const struct {
        const char* what;
        QString table, code, dict;
        QString list, app, sList, sListApp;
    } cases[] = {
        { "dictionary field of a main table", "t", "p", " payType ", five + row("p", "payType"),
            six + row("p", "payType"), R"("p":,//n_名称)", R"("p":,//n_名称)" },
        { "dictionary field of a detail table", "tDetail", "p", "a.b",
            five + rawP + "\r\n" + five
                + R"(row.put("p_Name", CommFunc.getNameById("a", rs.getInt("p")));// n_名称)",
            six + R"(row.put("p", CommFunc.getNameById("a", rs.getInt("p")));// n_名称)",
            "\"p\":,//n\r\n            \"p_Name\":,//n_名称", R"("p":,//n_名称)" },
        { "flowstatus with a dictionary", "t", "flowstatus", "wf",
            five + rawF + "\r\n" + five + row("flowstatus", "WorkflowDefinition"),
            six + rawF + "\r\n" + six + row("flowstatus", "WorkflowDefinition"),
            "\"flowstatus\":,//n\r\n            \"flowstatus_Name\":,//n_名称",
            "\"flowstatus\":,//n\r\n            \"flowstatus_Name\":,//n_名称" },
        { "flowstatus without one", "t", "flowstatus", "",
            five + rawF + "\r\n" + five + row("flowstatus", "WorkflowDefinition"), six + rawF,
            "\"flowstatus\":,//n\r\n            \"flowstatus_Name\":,//n_名称", R"("flowstatus":,//n)" },
    };
    for (const auto& c : cases) {
        Table t({ fieldJson(c.code, "int", { "islist" }, "n", c.dict) }, c.table);
        const ServletTexts s = t.build();
        QString list = s.text("@java_data_list@");
        QString app = s.text("@java_data_list_app@");
        if (c.code == "flowstatus") {
            // Only the field rows; the workflow buttons are checked below.
            list = list.section("\r\n", 0, 1);
            // Without a dictionary the app list has a single field row, so its second line would
            // already be a workflow button.
            app = app.section("\r\n", 0, c.dict.isEmpty() ? 0 : 1);
        }
        EXPECT_EQ(list, c.list) << c.what;
        EXPECT_EQ(app, c.app) << c.what;
        EXPECT_EQ(s.sList, c.sList) << c.what;
        EXPECT_EQ(s.sListApp, c.sListApp) << c.what;
    }

    // The workflow buttons follow the field rows, one tab deeper for the pc
    // list only when a list field set the indent.
    const QString valid
        = R"(row.put("ValidBtn", Workflow.getValidBtn("t", rs.getInt("ID"), rs.getInt("FlowStatus")));// 有效按钮)";
    for (bool listed : { true, false }) {
        Table t({ fieldJson("FlowStatus", "int",
            listed ? std::initializer_list<const char*> { "islist", "isinfo" }
                   : std::initializer_list<const char*> { "isinfo" }) });
        // The cases above leave pcApp alone and have their pc rows at five tabs. With it set, the
        // rows and buttons stand one tab deeper as soon as a field is listed.
        t.input.pcApp = true;
        const ServletTexts s = t.build();
        const QString indent = listed ? "\t" : "";
        // section() cuts the row at the first ValidBtn and keeps what is before it, row.put and
        // the opening quote, so the second button's row can be put together from the first.
        EXPECT_TRUE(
            s.text("@java_data_list@")
                .endsWith(indent + five + valid + "\r\n" + indent + five + valid.section("ValidBtn", 0, 0)
                    + "InvalidBtn"
                    + R"(", Workflow.getInvalidBtn("t", rs.getInt("ID"), rs.getInt("FlowStatus")));// 无效按钮)"))
            << listed;
        const QString app = s.text("@java_data_list_app@");
        // With no listed field there is no row before the button, so the text begins with it and
        // has no line end in front.
        EXPECT_TRUE(listed ? app.contains("\r\n\t" + five + valid) : app.startsWith(five + valid)) << listed;
        // The rows of the info text come from isinfo, but their extra tab still depends on whether
        // a field is listed.
        EXPECT_TRUE(s.text("@java_data_info@").contains("\r\n" + indent + "\t\t\t\t" + valid)) << listed;
        if (listed) {
            EXPECT_TRUE(s.text("@java_data_list@").startsWith("\t" + five + R"(row.put("FlowStatus")"));
        }
    }
}

TEST(ServletTexts, TableLevelTextsFollowTheTraits)
{
    // A case names just the placeholders it is about; the loop below compares those and leaves the
    // others out.
    struct Case {
        const char* what;
        std::vector<json> fields;
        QStringList grid;
        std::map<QString, QString> texts;
    };
    const QString noWorkflow = "";
    // The marking columns are found whatever their case, and the texts use a fixed spelling:
    // ISVALID gives IsValid=0 and ordernumber gives OrderNumber. An order number wins over an
    // update time as the sort column, even where the update time comes first. Without an
    // organisation column the notes text is //, which turns the rest of its line into a Java
    // comment. TDETAIL in the grid counts as the detail table of t, but tDetails does not.
    const Case cases[] = {
        { "plain table", { fieldJson("Name", "varchar") }, { "t" },
            { { "@java_detail_workflow_new@", "NN" }, { "@java_detail_workflow_update@", "UN" },
                { "@java_detail_delete@", "" }, { "@java_addWorkflow@", "" }, { "@java_deleteWorkflow@", "" },
                { "@java_importDeleteWorkflow@", "" }, { "@java_deleteSql@", "delete from t where ID=?;" },
                { "@java_deleteDetailSql@", "delete from tDetail where tID=?;" },
                { "@java_filter_IsValid@", "" }, { "@java_CurrentOrgID@", "-1" },
                { "@java_addWhereOrg_Notes@", "//" }, { "@java_getCurrentDepartmentID@", "" },
                { "@java_CurrentDepartmentID@", "-1" }, { "@java_getCurrentLearningStageID@", "" },
                { "@java_getOrderNumberNew@", "" }, { "@java_orderby@", "" } } },
        { "workflow, soft delete, organisation, department, stage, order number before update time",
            { fieldJson("updatetime", "datetime"), fieldJson("flowstatus", "int"),
                fieldJson("ISVALID", "int"), fieldJson("OrgID", "int"), fieldJson("DepartmentID", "int"),
                fieldJson("LearningStageID", "int"), fieldJson("ordernumber", "int") },
            { "t" },
            { { "@java_detail_workflow_new@", "NW" }, { "@java_detail_workflow_update@", "UW" },
                { "@java_addWorkflow@",
                    "\r\t\t\t\t\t// 增加工作流\r\t\t\t\t\tint rel = Workflow.addWorkflow(request, response, "
                    "con, \"t\", insertNewId, 0, 3, logonUserid, \"new\");\r" },
                { "@java_deleteWorkflow@",
                    "\r\t\t\t\t\t// 删除工作流\r\t\t\t\t\tWorkflow.deleteWorkflow(con, \"t\", ID);\r" },
                { "@java_importDeleteWorkflow@", "import com.common.Workflow;\r" },
                { "@java_deleteSql@", "update t set IsValid=0 where ID=?;" },
                { "@java_deleteDetailSql@", "update tDetail set IsValid=0 where tID=?;" },
                { "@java_filter_IsValid@",
                    "\t\t\t\t//过滤假删\r\t\t\t\twhere = QzSelect.addWhere_IsValid(where);\r" },
                { "@java_CurrentOrgID@", "CurrentOrgID" }, { "@java_addWhereOrg_Notes@", "" },
                { "@java_getCurrentDepartmentID@",
                    "\r\n\t\tint CurrentDepartmentID = CommFunc.getCurrentDepartmentID(request);// "
                    "当前部门ID" },
                { "@java_CurrentDepartmentID@", "CurrentDepartmentID" },
                { "@java_getCurrentLearningStageID@",
                    "\r\n\t\tint CurrentLearningStageID = CommFunc.getCurrentLearningStageID(request);// "
                    "当前学段ID" },
                { "@java_getOrderNumberNew@",
                    "\r\n\t\t\t\t\tint OrderNumberNew = QzNew.getOrderNumberNew(request, \"t\", \"\");// "
                    "得到新顺序号" },
                { "@java_orderby@", "OrderNumber" } } },
        { "detail table without workflow, sorted by update time", { fieldJson("UpdateTime", "datetime") },
            { "x", "TDETAIL" },
            { { "@java_detail_workflow_new@", "ND" }, { "@java_detail_workflow_update@", "UD" },
                { "@java_detail_delete@", "DD" }, { "@java_orderby@", "Updatetime desc" } } },
        { "detail table with workflow", { fieldJson("FlowStatus", "int") }, { "tdetail" },
            { { "@java_detail_workflow_new@", "NDW" }, { "@java_detail_workflow_update@", "UDW" },
                { "@java_detail_delete@", "DD" } } },
        { "a grid code that only starts like the detail table", { fieldJson("FlowStatus", "int") },
            { "tDetails" }, { { "@java_detail_workflow_new@", "NW" }, { "@java_detail_delete@", "" } } },
    };
    for (const Case& c : cases) {
        Table t = tableOf(c.fields);
        t.input.tableCodeList = c.grid;
        const ServletTexts s = t.build();
        for (const auto& [name, text] : c.texts)
            EXPECT_EQ(s.text(name), text) << c.what << " " << name.toStdString();
    }

    Table t({});
    // Blanks, tabs and line ends are removed at both ends, and the leading dot stays.
    t.input.classPath = "\t .oa \r\n";
    EXPECT_EQ(t.build().text("@java_classPath@"), ".oa");
    t.input.classPath = "";
    EXPECT_EQ(t.build().text("@java_classPath@"), "");
}

TEST(ServletTexts, DetailColumnsSkipTheLinkAndBreakLongLists)
{
    std::vector<json> detailFields
        = { fieldJson("ID", "bigint", { "isaddone" }), fieldJson("TID", "int", { "isnew" }) };
    for (int i = 1; i <= 9; ++i)
        detailFields.push_back(fieldJson(QString("c%1").arg(i), "int", { "isnew" }));
    // isValid is not listed as a bare code like c1 to c9: it is written with a fixed value, as
    // isValid=1.
    detailFields.push_back(fieldJson("isValid", "int", { "isnew" }));
    json detail = { { "code", "ok" }, { "data", detailFields } };
    // ID counts without an item, TID is the link and does not count, so c7
    // is the eighth counted column.
    const QString head = R"(,"c1","c2","c3","c4","c5","c6",)";
    const QString tail = R"("c7","c8","c9","isValid=1")";
    // The check is on a field of the main table, and still it moves the break in the detail list
    // from six tabs to seven.
    for (bool check : { false, true }) {
        Table t({ fieldJson("Name", "varchar",
                    check ? std::initializer_list<const char*> { "checkduplication" }
                          : std::initializer_list<const char*> {}) },
            "t");
        t.input.tableCodeList = { "t", "tDetail" };
        t.input.jsonFieldsDetail = &detail;
        EXPECT_EQ(t.build().text("@java_paramsDetailList@"), head + "\r" + (check ? T7 : T6) + tail) << check;
    }

    // No detail table in the grid: the reply is not looked at.
    Table plain({ fieldJson("Name", "varchar") }, "t");
    plain.input.jsonFieldsDetail = &detail;
    EXPECT_EQ(plain.build().text("@java_paramsDetailList@"), ",");

    // A refused or malformed detail reply leaves the lone comma.
    json refused = { { "code", "999" }, { "data", detailFields } };
    // The refused reply has good data and fails by its code. This one has a good code and fails
    // because its data is a text and not an array.
    json noData = { { "code", "ok" }, { "data", "x" } };
    json notJson = json::parse("{", nullptr, false);
    for (const json* reply : std::initializer_list<const json*> { nullptr, &refused, &noData, &notJson }) {
        Table t({ fieldJson("Name", "varchar") }, "t");
        t.input.tableCodeList = { "t", "tDetail" };
        t.input.jsonFieldsDetail = reply;
        EXPECT_EQ(t.build().text("@java_paramsDetailList@"), ",");
    }
}

TEST(ServletTexts, DetailTableIsFoundIgnoringCaseButItsIdExactly)
{
    // The code looked for is the table's own code with Detail added, compared without regard to
    // case. The table's own entry in the grid does not count.
    EXPECT_TRUE(hasDetailTable({ "a", "OrderDetail" }, "order"));
    EXPECT_TRUE(hasDetailTable({ "orderdetail" }, "Order"));
    EXPECT_FALSE(hasDetailTable({ "order" }, "order"));
    EXPECT_FALSE(hasDetailTable({}, "order"));
    const json db = json::parse(R"({"data":[{"tables":[{"tableid":"4","tablecode":"OrderDetail"}]}]})");
    // The id lookup compares exactly, so orderDetail does not find OrderDetail, and a miss comes
    // back as the text -1.
    EXPECT_EQ(getTableId(db, QString("order") + "Detail"), "-1");
    EXPECT_EQ(getTableId(db, QString("Order") + "Detail"), "4");
}

TEST(ServletTexts, FragmentsAreReadWithTheDeleteFillerDropped)
{
    QTemporaryDir dir;
    // The file object ends with each call, which closes the file, so the bytes are on disk before
    // the fragments are read. ASSERT_TRUE leaves this lambda only; the test itself goes on.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("BugNew_normal.java", "a\nb");
    write("BugDelete_detail.java", "xyzdelete\r\n");
    ServletFragments f = readServletFragments(dir.path() + "/");
    // The lone LF becomes CR LF, and the last line gets one too although the file ends without it.
    EXPECT_EQ(f.New_normal, "a\r\nb\r\n");
    // The first three characters, xyz here, are the filler and are dropped.
    EXPECT_EQ(f.Delete_detail, "delete\r\n");
    EXPECT_EQ(f.Update_workflow, "") << "a missing fragment is empty";
    // After reading this is a, CR and LF, three characters in all, so dropping the filler leaves
    // nothing.
    write("BugDelete_detail.java", "a");
    EXPECT_EQ(readServletFragments(dir.path() + "/").Delete_detail, "") << "one character and the CR LF";
    write("BugDelete_detail.java", "");
    EXPECT_EQ(readServletFragments(dir.path() + "/").Delete_detail, "");
}

TEST(ServletTexts, EveryPlaceholderStandsInAShippedTemplate)
{
    // PM_SOURCE_DIR has to be a string literal, as it is joined to the path at compile time. The
    // templates are read straight from the source tree.
    const QString models = QStringLiteral(PM_SOURCE_DIR "/resources/createcode/models/");
    const QStringList files = { "BugNew.java", "BugNewCheck.java", "BugUpdate.java", "BugUpdateCheck.java",
        "BugDelete.java", "BugList.java", "BugListPcApp.java", "BugInfo.java", "BugNew_detail.java",
        "BugNew_detail_workflow.java", "BugNew_normal.java", "BugNew_workflow.java", "BugUpdate_detail.java",
        "BugUpdate_detail_workflow.java", "BugUpdate_normal.java", "BugUpdate_workflow.java",
        "BugDelete_detail.java" };
    // The templates are joined into one text because a placeholder may stand in any of them: eight
    // servlet files and nine fragments.
    QString all;
    for (const QString& name : files) {
        QFile f(models + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        // These three bytes are the UTF-8 byte order mark, which javac reports as an illegal
        // character at the start of a source file.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << name.toStdString();
        // With the CR LF pairs taken out, an LF that is left had no CR before it. The copy keeps
        // the bytes unchanged for the line that collects them.
        EXPECT_FALSE(QByteArray(bytes).replace("\r\n", "").contains('\n'))
            << name.toStdString() << " has CR LF only";
        all += QString::fromUtf8(bytes);
    }
    // A new placeholder has to change this number and the one in the first test, and has to be
    // used in at least one template.
    ASSERT_EQ(servletPlaceholders().size(), 78);
    for (const QString& p : servletPlaceholders())
        EXPECT_TRUE(all.contains(p)) << p.toStdString();
}

TEST(ServletTexts, DetailColumnCodesStandInTheirLiteralsEscaped)
{
    json detail = { { "code", "ok" },
        { "data",
            { fieldJson("q\"x\\", "varchar", { "isnew" }), fieldJson("a\r\nb", "int", { "isnew" }) } } };
    Table t({ fieldJson("Name", "varchar") }, "t");
    t.input.tableCodeList = { "t", "tDetail" };
    t.input.jsonFieldsDetail = &detail;
    // In the raw string the backslashes are those of the generated Java: the quote and the
    // backslash are escaped, and the line break is written as \r\n, which keeps the literal on one
    // line.
    EXPECT_EQ(t.build().text("@java_paramsDetailList@"), R"(,"q\"x\\","a\r\nb")");
}
