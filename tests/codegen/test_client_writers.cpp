// The two writers of the code generation dialog that nothing in the window
// starts: the Delphi client code and the first-generation servlets.
#include "CodegenTestSupport.h"
#include "CreateCodeFixture.h"
#include "codegen/DelphiWriter.h"
#include "codegen/FieldList.h"
#include "codegen/JavaWriter.h"

#include <stdexcept>

namespace {

using namespace codegentest;

// Calls the writers directly on a dialog whose table state is set by hand, instead of going
// through a run started by its button. Each withTable call opens a new dialog, and the checks
// inside drive happen while that dialog is open.
class ClientWriterTest : public CreateCodeTest {
protected:
    // Opens the dialog on the demo project and hands it, with the table
    // "order" as its current table, to `drive`.
    void withTable(const Json& fields, const std::function<void(TFormCreateCode&)>& drive)
    {
        // The references captured here stay valid because launch runs the callback before it
        // returns.
        launch([&](TFormCreateCode& d) {
            // Opening a file for writing does not create its folder, and the tests put files here
            // before they call a writer.
            QDir().mkpath(d.gCodePath);
            d.jsonFields = std::make_shared<Json>(fields);
            // The spellings serve different ends: the Java files are named from tableCode_big, as
            // in OrderNew.java, while the refusal messages quote tableCode_real.
            d.tableCode_real = QStringLiteral("order");
            d.tableCode_big = QStringLiteral("Order");
            d.tableCode_low = QStringLiteral("order");
            d.tableName = QStringLiteral("订单");
            drive(d);
        });
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // dataFile gives empty bytes when it cannot open its file, so a missing output needs a
        // different value here; otherwise a missing output would equal a missing expectation and
        // the comparison would pass.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Leaves an empty file, or empties an existing one; the temporary QFile closes it at the end
    // of the statement.
    static void create(const QString& path) { QFile(path).open(QIODevice::WriteOnly); }
};

Json delphiFields()
{
    // projectid is flagged as a key beside id and code, so the expected files also cover a key
    // that must not become a parameter. title is the one field whose value has to pass through
    // encodeChineseStr.
    return fieldsReply({ fieldJson("projectid", "varchar", { "isrealkey" }),
        fieldJson("id", "bigint", { "isrealkey", "isaddone" }), fieldJson("code", "varchar", { "isrealkey" }),
        fieldJson("title", "varchar", { "ischinese" }), fieldJson("ordernumber", "int", { "isorder" }),
        fieldJson("createtime", "datetime", { "iscreatetime" }),
        fieldJson("createuser", "varchar", { "iscreateuser" }) });
}

// The first field is the project id, which no text names; signTime is a
// datetime without time flags, which is read and bound as text.
Json javaFields()
{
    return fieldsReply(
        { fieldJson("projectid", "varchar"), fieldJson("id", "int", { "isrealkey", "isaddone" }),
            fieldJson("title", "varchar", { "checkduplication" }), fieldJson("signTime", "datetime"),
            fieldJson("amount", "bigint"), fieldJson("ordernumber", "int", { "isorder" }),
            fieldJson("createuser", "varchar", { "iscreateuser" }),
            fieldJson("createtime", "datetime", { "iscreatetime" }) });
}

TEST_F(ClientWriterTest, DelphiAppendsBothOutputsAtEveryCall)
{
    openDemoProject();
    withTable(delphiFields(), [&](TFormCreateCode& d) {
        const QString code = d.gCodePath + QStringLiteral("delphi_Code.txt");
        const QString def = d.gCodePath + QStringLiteral("delphi_Code_def.txt");
        // createDelphi appends to files that already exist, so both are made empty first; the
        // first call's output can then be compared with the data files byte for byte.
        create(code);
        create(def);
        d.createDelphi();
        EXPECT_TRUE(bytes(code) == dataFile("delphi_Code.txt")) << bytes(code).toStdString();
        EXPECT_TRUE(bytes(def) == dataFile("delphi_Code_def.txt")) << bytes(def).toStdString();
        d.createDelphi();
        // The second call adds the same bytes directly after the first, with nothing truncated and
        // no separator in between.
        EXPECT_TRUE(bytes(code) == dataFile("delphi_Code.txt").repeated(2));
        EXPECT_TRUE(bytes(def) == dataFile("delphi_Code_def.txt").repeated(2));
    });
}

TEST_F(ClientWriterTest, DelphiNeedsBothOutputFiles)
{
    openDemoProject();
    withTable(delphiFields(), [&](TFormCreateCode& d) {
        const QString code = d.gCodePath + QStringLiteral("delphi_Code.txt");
        const QString def = d.gCodePath + QStringLiteral("delphi_Code_def.txt");
        // Only the first of the two outputs is made, so the failure comes when the writer reaches
        // the definition file, after the code file has been appended to.
        create(code);
        try {
            d.createDelphi();
            // ADD_FAILURE records the failure without throwing, so it does not end up in the catch
            // below. An exception of another type passes through and fails the test as well.
            ADD_FAILURE() << "a missing output file must fail";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(def)) << e.what();
        }
        // The writer must report the missing file, not create it.
        EXPECT_FALSE(QFileInfo::exists(def));
        // What was appended before stays.
        EXPECT_TRUE(bytes(code) == dataFile("delphi_Code.txt"));
    });
}

TEST(DelphiTexts, KeysChineseTextsAndTheProjectId)
{
    // Collects the name and text pairs into a map for lookup by placeholder. A repeated name would
    // overwrite its earlier text, so the size check below also proves that the names are distinct.
    auto textsOf = [](const Json& fields) {
        std::map<QString, QString> out;
        for (const auto& [name, text] : buildDelphiTexts(fieldList(&fields), {}))
            out[name] = text;
        return out;
    };
    // Without key fields the key texts stay empty, without their suffix.
    const auto noKey = textsOf(fieldsReply({ fieldJson("projectid", "varchar", { "isrealkey" }),
        fieldJson("name", "varchar", { "ischinese" }), fieldJson("num", "int") }));
    EXPECT_EQ(noKey.size(), 10u);
    // projectid comes first in the list but leaves no stray comma behind, and the type is written
    // once after the last name. num is an int column and is still passed as a string.
    EXPECT_EQ(noKey.at("@delphi_Param_new@"), QStringLiteral("name, num: string"));
    EXPECT_EQ(noKey.at("@delphi_post_update@"),
        QStringLiteral("    strlist_ParamPost.Add('name=' + FormFunction.encodeChineseStr(name));\r\n"
                       "    strlist_ParamPost.Add('num=' + num);"));
    // projectid is the only key flagged, and since it is left out no key remains. The parameter
    // texts must then be empty, not a bare ": string".
    for (const char* empty : { "@delphi_Param_delete@", "@delphi_Param_list@", "@delphi_Param_newMuti@",
             "@delphi_post_delete@", "@delphi_post_newMuti@", "@delphi_get_list@" })
        EXPECT_EQ(noKey.at(empty), QString()) << empty;
    // Two keys query one after the other; the project id is never a parameter.
    const auto keys = textsOf(fieldsReply({ fieldJson("a", "int", { "isrealkey" }),
        fieldJson("projectid", "varchar", { "isrealkey" }), fieldJson("b", "varchar", { "isrealkey" }) }));
    // Each key brings its own "&", so the pieces join without a separator; projectid, which stands
    // between a and b in the list, leaves no gap.
    EXPECT_EQ(keys.at("@delphi_get_list@"), QStringLiteral(" + '&a=' + a + '&b=' + b"));
    // The batch parameter list ends in "; ", unlike the delete list checked next.
    EXPECT_EQ(keys.at("@delphi_Param_newMuti@"), QStringLiteral("a, b: string; "));
    EXPECT_EQ(keys.at("@delphi_Param_delete@"), QStringLiteral("a, b: string"));
}

TEST_F(ClientWriterTest, JavaWritesTheFiveServletsAndRegistersThem)
{
    openDemoProject();
    withTable(javaFields(), [&](TFormCreateCode& d) {
        // createJava registers under the folder id it finds in the dialog, so it is set here by
        // hand and has to come back as folderid in the requests.
        d.InterfacesFolderId = QStringLiteral("21");
        // An earlier file of the same name is replaced.
        QFile old(d.gCodePath + QStringLiteral("OrderNew.java"));
        // An ASSERT returns only from this lambda, so the checks after withTable would still run.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        d.createJava();
        for (const char* op : { "New", "Update", "Delete", "List", "NewMuti" }) {
            const QString file = QStringLiteral("Order%1.java").arg(QLatin1String(op));
            EXPECT_TRUE(bytes(d.gCodePath + file) == dataFile(QStringLiteral("first_servlets/") + file))
                << file.toStdString() << " differs from tests/data/codegen/first_servlets/";
        }
        EXPECT_EQ(dialogs.texts(), QStringList());

        // The codes are taken now: every registration is refused, every file written again.
        QFile::remove(d.gCodePath + QStringLiteral("OrderList.java"));
        d.createJava();
        EXPECT_EQ(dialogs.texts(), QStringList(5, QStringLiteral("代码重复！")));
        EXPECT_TRUE(bytes(d.gCodePath + "OrderList.java") == dataFile("first_servlets/OrderList.java"));
        dialogs.clear();
        // The scripted refusal answers one request only. The first servlet therefore gets the
        // general failure message, and the other four reach the store, where their codes are
        // already taken.
        service.scriptOnce(
            Listener::Project, "/tarnwick/InterfacesNewCreateCode", Reply::json(R"({"code":"999"})"));
        d.createJava();
        EXPECT_EQ(dialogs.texts(),
            QStringList({ "建接口失败", "代码重复！", "代码重复！", "代码重复！", "代码重复！" }));
    });
    const auto news = requestsTo("InterfacesNewCreateCode");
    // Three createJava calls with five servlets each make 15 requests, as refused registrations
    // are logged too.
    ASSERT_EQ(news.size(), 15u);
    const struct {
        const char* code;
        const char* name;
        const char* method;
        const char* model;
    } expected[] = {
        { "OrderNew", "新建订单", "POST", "java_New.java" },
        { "OrderUpdate", "修改订单", "POST", "java_Update.java" },
        { "OrderDelete", "删除订单", "POST", "java_Delete.java" },
        { "OrderList", "查看列表订单", "GET", "java_List.java" },
        { "OrderNewMuti", "批量新建订单", "POST", "java_NewMuti.java" },
    };
    // The first five requests belong to the first createJava call, the one that was accepted, and
    // follow the order New, Update, Delete, List, NewMuti. Each interface name is the operation's
    // word followed by the table name 订单.
    for (int i = 0; i < 5; ++i) {
        const QByteArray& body = news[i].body;
        EXPECT_EQ(formValue(body, "folderid"), QStringLiteral("21"));
        EXPECT_EQ(formValue(body, "interfacecode"), QLatin1String(expected[i].code));
        EXPECT_EQ(formValue(body, "interfacename"), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(formValue(body, "interfactype"), QLatin1String(expected[i].method));
        EXPECT_EQ(formValue(body, "modelName"), QLatin1String(expected[i].model));
        // formValue returns an empty string for an absent key as well, so these two checks hold
        // whether the key is sent empty or left out.
        EXPECT_EQ(formValue(body, "descs"), QString());
        EXPECT_EQ(formValue(body, "path"), QString());
    }
    // No folder is looked up or made, whatever "生成接口" says.
    EXPECT_EQ(requestsTo("InterfacesFolderGetIdCreateCode").size(), 0u);
    EXPECT_EQ(requestsTo("InterfacesDetailNewMutiCreateCode").size(), 0u);
}

TEST_F(ClientWriterTest, JavaRefusesCodesThatCannotStandInItsSources)
{
    openDemoProject();
    // The messages quote tableCode_real, which withTable leaves at "order", so the first case
    // names order although the refused spelling is Int or int.
    const struct {
        const char* big;
        const char* low;
        const char* field;
        const char* message;
    } cases[] = {
        { "Int", "int", "title", "表代码不能用作 Java 名称：order" },
        { "Order", "order", "class", "字段代码不能用作 Java 名称：order.class" },
        // The servlets' own connection and statement variables.
        { "Order", "order", "conn", "字段代码不能用作 Java 名称：order.conn" },
        { "Order", "order", "ps", "字段代码不能用作 Java 名称：order.ps" },
    };
    for (const auto& c : cases) {
        dialogs.clear();
        const Json fields = fieldsReply({ fieldJson("ID", "int", { "isrealkey" }),
            fieldJson(QString::fromUtf8(c.field), "varchar", { "isnew", "isupdate", "islist" }) });
        withTable(fields, [&](TFormCreateCode& d) {
            d.tableCode_big = QString::fromUtf8(c.big);
            d.tableCode_low = QString::fromUtf8(c.low);
            d.createJava();
            // withTable has already made the folder, so an empty listing shows that the refusal
            // comes before the first file is written, not partway through the five.
            EXPECT_EQ(QDir(d.gCodePath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList())
                << c.field;
        });
        EXPECT_EQ(dialogs.texts(), QStringList({ QString::fromUtf8(c.message) })) << c.field;
    }
    // Checked once after the loop, so it covers all four cases: a refused table registers nothing
    // either.
    EXPECT_EQ(requestsTo("InterfacesNewCreateCode").size(), 0u);
}

TEST_F(ClientWriterTest, JavaRefusesACodeThatIsNoFileName)
{
    openDemoProject();
    withTable(javaFields(), [&](TFormCreateCode& d) {
        // Both spellings change because the file names come from one and the message from the
        // other. Unrefused, "../order" would put ../orderNew.java into the parent folder, which is
        // why that folder is searched too.
        d.tableCode_real = QStringLiteral("../order");
        d.tableCode_big = QStringLiteral("../order");
        d.createJava();
        EXPECT_EQ(QDir(d.gCodePath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(QDir(d.gCodePath + "..").entryList(QStringList { "*.java" }), QStringList());
    });
    // "../order" is no Java name either, so this message also shows that the file name check comes
    // first.
    EXPECT_EQ(dialogs.texts(), QStringList({ QStringLiteral("表代码不能用作文件名：../order") }));
    EXPECT_EQ(requestsTo("InterfacesNewCreateCode").size(), 0u);
}

TEST(JavaTexts, UsersAndTimesAreBoundByTheServerAndKeylessTablesHaveNoWhere)
{
    // Both functions take the next parameter number from this counter and advance it. Eight rows
    // with two calls each use the numbers 4 to 19 and leave it at 20.
    int counter = 4;
    // Several rows carry competing flags to fix which one wins. In ut the update time beats the
    // update user. In o the user wins for javaSqlParam, but the order number wins for
    // javaSqlParamNew. An isaddone column binds maxId only in the latter, turned into text when
    // the column's type is bound as text, as in s.
    const struct {
        FField ff;
        const char* param;
        const char* paramNew;
    } rows[] = {
        { field("cu", "varchar", { "iscreateuser" }), "ps.setString(4, logonUserid);",
            "ps.setString(5, logonUserid);" },
        // The user id is text, whatever the column's type.
        { field("uu", "int", { "isupdateuser" }), "ps.setString(6, logonUserid);",
            "ps.setString(7, logonUserid);" },
        { field("ct", "datetime", { "iscreatetime" }), "ps.setTimestamp(8, systemDatetime);",
            "ps.setTimestamp(9, systemDatetime);" },
        { field("ut", "varchar", { "isupdatetime", "isupdateuser" }), "ps.setTimestamp(10, systemDatetime);",
            "ps.setTimestamp(11, systemDatetime);" },
        { field("n", "bigint", { "isaddone" }), "ps.setLong(12, n);", "ps.setLong(13, maxId);" },
        { field("o", "int", { "isorder", "iscreateuser" }), "ps.setString(14, logonUserid);",
            "ps.setInt(15, ordernumber);" },
        // Every other type is bound as the text it is read as: no number skipped.
        { field("d", "decimal"), "ps.setString(16, d);", "ps.setString(17, d);" },
        { field("s", "datetime", { "isaddone" }), "ps.setString(18, s);",
            "ps.setString(19, String.valueOf(maxId));" },
    };
    for (const auto& r : rows) {
        // javaSqlParam has to be called before javaSqlParamNew, because the expected numbers
        // depend on that order.
        EXPECT_EQ(javaSqlParam(r.ff, counter), QLatin1String(r.param)) << r.ff.sCode.toStdString();
        EXPECT_EQ(javaSqlParamNew(r.ff, counter), QLatin1String(r.paramNew)) << r.ff.sCode.toStdString();
    }
    EXPECT_EQ(counter, 20);
    EXPECT_EQ(javaRequest(field("d", "decimal")), QStringLiteral("String d = request.getParameter(\"d\");"));
    // An upper-case INT datatype is read as text, and the field's code keeps its case in both the
    // variable and the parameter name.
    EXPECT_EQ(
        javaRequest(field("INT", "INT")), QStringLiteral("String INT = request.getParameter(\"INT\");"));

    const Json keyless = fieldsReply({ fieldJson("a", "varchar"), fieldJson("b", "int") });
    std::map<QString, QString> t;
    for (const auto& [name, text] : buildJavaTexts(fieldList(&keyless), {}))
        t[name] = text;
    EXPECT_EQ(t.size(), 24u);
    // Neither field is flagged as a key or as isaddone, so there is no condition to build and no
    // maximum id to fetch.
    for (const char* empty : { "@java_where_update@", "@java_where_delete@", "@java_where_list@",
             "@java_where_maxid@", "@java_where_checkRepet@", "@java_sqlParam_delete@", "@java_maxid_new@" })
        EXPECT_EQ(t.at(empty), QString()) << empty;
    // The fields take numbers 1 and 2 in list order and projectid follows as 3, even though the
    // table has no key.
    EXPECT_EQ(t.at("@java_sqlParam_update@"),
        QStringLiteral("\t\t\t\t\t\tps.setString(1, a);\r\n\t\t\t\t\t\tps.setInt(2, b);\r\n"
                       "\t\t\t\t\t\tps.setString(3, projectid);"));
    // The first field opens the JSON object and the last one closes it, with the comma written at
    // the end of every line but the last. The int column b is quoted and read as text like a.
    EXPECT_EQ(t.at("@java_data_list@"),
        QStringLiteral("\t\t\t\t\t\t\t+ \"{\\\"a\\\":\\\"\" + rs.getString(\"a\") + \"\\\",\"\r\n"
                       "\t\t\t\t\t\t\t+ \"\\\"b\\\":\\\"\" + rs.getString(\"b\") + \"\\\"}\""));
}

} // namespace
