// What the generators write builds with a real Java compiler: the servlet run
// (with and without 多终端, registering interfaces), Spring Cloud, Spring Boot
// and the first-generation writer, over the demo project's tables and a
// realistic table set, against the servlet API and Gson from Debian and the
// stand-ins in javastubs/ for the target project's own library. Each test
// compiles all its sources in one javac call.
#include "CodegenTestSupport.h"
#include "CreateCodeFixture.h"
#include "codegen/FieldList.h"
#include "codegen/GeneratorFiles.h"
#include "codegen/JavaNames.h"
#include "codegen/ServletTexts.h"
#include "codegen/SpringBootManager.h"
#include "codegen/SpringCloudManager.h"
#include "testservice/DemoProject.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <map>

namespace {

using namespace codegentest;

const QString kStubs = QStringLiteral(PM_SOURCE_DIR "/tests/codegen/javastubs");

struct TableDef {
    int id;
    const char* code;
    const char* name;
    Json fields; // the "data" array of the table's field list
};

// A realistic project: a main table with its detail table, dictionary fields
// (listed, other, dynamic and with two dots), date, datetime and time
// filters, a workflow, soft deletes, organisation, department, learning
// stage and order columns, duplicate checks, a project id column, keys named
// "ID" and "id", a table the dynamic dictionary points to, a table without
// fields, one whose fields are all unticked for 新建, one whose key is
// neither entered nor changed but checked for duplicates, and a log table.
std::vector<TableDef> realisticTables()
{
    auto f = [](const char* code, const char* type, std::initializer_list<const char*> flags,
                 const char* dict = "") {
        return fieldJson(
            QString::fromUtf8(code), QString::fromUtf8(type), flags, QString(), QString::fromUtf8(dict));
    };
    const Json contract = Json::array({
        f("ID", "bigint",
            { "primarykey", "notnull", "isrealkey", "isaddone", "isupdate", "isdelete", "isinfo" }),
        f("projectid", "varchar", { "isnew" }),
        f("Code", "varchar",
            { "notnull", "isnew", "isupdate", "islist", "isinfo", "isfilter", "checkduplication" }),
        f("Name", "varchar", { "ischinese", "isnew", "isupdate", "islist", "isinfo", "isfilter" }),
        f("SignDate", "date", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }),
        f("StartTime", "time", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }),
        f("Amount", "decimal", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }),
        f("Rate", "float", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }),
        f("Pages", "bigint", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }),
        f("PayType", "int", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }, "payType"),
        f("Kind", "int", { "isnew", "isupdate", "islist", "isinfo" }, "contractKind"),
        f("DeptID", "int", { "isnew", "isupdate", "islist", "isinfo" }, "Dept.DeptID"),
        f("Region", "int", { "isnew", "isupdate", "islist", "isinfo" }, "Dept.DeptID.region"),
        f("FlowStatus", "int", { "isupdate", "islist", "isinfo" }),
        f("IsValid", "int", { "isnew", "isstatus" }),
        f("OrgID", "int", { "isnew" }),
        f("DepartmentID", "int", { "isnew", "isfilter" }),
        f("LearningStageID", "int", { "isnew" }),
        f("OrderNumber", "int", { "isnew", "isorder" }),
        f("Remark", "text", { "isnew", "isupdate", "isinfo" }),
        f("Flag", "tinyint", { "isnew", "isupdate", "islist" }),
        f("CreateTime", "datetime", { "iscreatetime", "isnew", "islist", "isinfo", "isfilter" }),
        f("CreateUser", "varchar", { "iscreateuser", "isnew", "islist", "isfilter" }),
        f("UpdateTime", "datetime", { "isupdatetime", "isupdate", "isfilter" }),
        f("UpdateUser", "int", { "isupdateuser", "isupdate", "isfilter" }),
    });
    Json detail = Json::array({
        f("ID", "bigint", { "primarykey", "isrealkey", "isaddone", "isdelete", "isinfo" }),
        f("ContractID", "bigint", { "isnew", "islist" }),
    });
    for (const char* code : { "ItemName", "Spec", "Unit", "Brand", "Maker", "Origin", "Batch", "Note" })
        detail.push_back(f(code, "varchar", { "isnew", "isupdate", "islist", "isinfo" }));
    detail.push_back(f("Qty", "int", { "isnew", "isupdate", "islist" }));
    detail.push_back(f("Price", "decimal", { "isnew", "isupdate", "islist" }));
    detail.push_back(f("IsValid", "int", { "isnew" }));
    detail.push_back(f("CreateTime", "datetime", { "iscreatetime", "isnew" }));
    const Json visit = Json::array({
        f("id", "int", { "primarykey", "notnull", "isrealkey", "isdelete", "isinfo", "isupdate" }),
        f("visitor", "varchar", { "isnew", "isupdate", "islist", "isinfo", "isfilter", "checkduplication" }),
        f("phone", "char", { "isnew", "isupdate", "islist", "checkduplication" }),
        f("flowstatus", "int", { "isupdate", "islist", "isinfo" }, "visitFlow"),
        f("visittime", "datetime", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }),
        f("arrive", "time", { "isnew", "isupdate", "islist", "isfilter" }),
        f("day", "date", { "isnew", "isupdate", "islist", "isfilter" }),
        f("sex", "int", { "isnew", "isupdate", "islist", "isinfo" }, "sex"),
        f("memo", "longtext", { "isnew", "isupdate", "isinfo" }),
        f("photo", "blob", { "isnew" }),
        f("vip", "bit", { "isnew", "isupdate", "islist" }),
        f("score", "double", { "isnew", "isupdate", "islist" }),
        f("level", "smallint", { "isnew", "isupdate", "islist" }),
        f("stamp", "timestamp", { "isnew", "islist" }),
        f("ordernumber", "int", { "isnew", "isorder", "islist" }),
        f("updatetime", "datetime", { "isupdatetime", "isupdate", "islist" }),
        f("createuser", "int", { "iscreateuser", "isnew" }),
        f("isvalid", "int", { "isnew" }),
    });
    const Json visitDetail = Json::array({
        f("id", "int", { "primarykey", "isrealkey", "isdelete", "isinfo" }),
        f("t_visitID", "int", { "isnew" }),
        f("place", "varchar", { "isnew", "isupdate", "islist", "isinfo" }),
    });
    const Json dept = Json::array({
        f("DeptID", "int", { "primarykey", "isrealkey", "isaddone", "isdelete", "isinfo", "isupdate" }),
        f("DeptName", "varchar", { "isnew", "isupdate", "islist", "isinfo", "isfilter", "checkduplication" }),
    });
    const Json noNew = Json::array({
        f("ID", "int", { "primarykey", "isrealkey", "isaddone", "isdelete", "isinfo" }),
        f("Title", "varchar", { "isupdate", "islist", "isinfo" }),
    });
    // A key the database numbers itself, neither entered nor changed, checked
    // for duplicates together with a code.
    const Json coded = Json::array({
        f("id", "int", { "primarykey", "notnull", "isrealkey", "isdelete", "isinfo" }),
        f("code", "varchar", { "notnull", "isnew", "isupdate", "islist", "isinfo", "checkduplication" }),
    });
    // A log table whose fields are named like variables the servlets keep
    // for other roles.
    const Json oplog = Json::array({
        f("id", "int", { "primarykey", "notnull", "isrealkey", "isdelete", "isinfo" }),
        f("action", "varchar", { "isnew", "isupdate", "islist", "isinfo" }),
        f("result", "varchar", { "isnew", "isupdate", "islist", "isinfo" }),
    });
    // Checked for duplicates: a key the servlet numbers, a creation time
    // and an entered code.
    const Json checks = Json::array({
        f("id", "int", { "primarykey", "notnull", "isrealkey", "isdelete", "isinfo", "checkduplication" }),
        f("made", "datetime", { "iscreatetime", "isnew", "checkduplication" }),
        f("code", "varchar", { "isnew", "isupdate", "islist", "checkduplication" }),
    });
    // Names as users type them: quotes, backslashes, line breaks, the end
    // of a block comment and a Unicode escape; codes in Chinese.
    auto named = [](const char* code, std::initializer_list<const char*> flags, const char* name) {
        return fieldJson(QString::fromUtf8(code), "varchar", flags, QString::fromUtf8(name));
    };
    const Json names = Json::array({
        fieldJson("id", "int", { "primarykey", "notnull", "isrealkey", "isaddone", "isdelete", "isinfo" }),
        named("title", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }, "标\"题\"\\"),
        named("note", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }, "备注\r\nint x = 1;\rint y;"),
        named("memo", { "isnew", "isupdate", "islist", "isinfo" }, "*/ 说明 /* \\u000a int z; \\"),
        named("名称", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }, "'名'\\'"),
    });
    return {
        { 901, "Contract", "合同", contract },
        { 902, "ContractDetail", "合同明细", detail },
        { 903, "t_visit", "来访", visit },
        { 904, "t_visitDetail", "来访地点", visitDetail },
        { 905, "Dept", "部门", dept },
        { 906, "t_empty", "空表", Json::array() },
        { 907, "t_nonew", "不可新建", noNew },
        { 908, "t_coded", "编码", coded },
        { 909, "t_oplog", "操作日志", oplog },
        { 910, "t_checks", "校验", checks },
        { 911, "t_names", "名\"称*/\r\n\\u000a", names },
    };
}

const QStringList kDemoCodes { "t_user", "t_order", "t_order_item", "t_log" };

class JavaCompileTest : public CreateCodeTest {
protected:
    void SetUp() override
    {
        CreateCodeTest::SetUp();
        pointSpringGeneratorsHere();
    }

    // The demo project with the realistic tables in a third database; the
    // demo tables keep their own field lists.
    // `hostileNames`: with the table whose names hold what a comment or a
    // literal cannot (only the servlet texts make them safe).
    QStringList addRealisticTables(bool hostileNames = true)
    {
        openDemoProject();
        Json demo = Json::array();
        const char* demoTables[][3] = { { "101", "t_user", "用户" }, { "102", "t_order", "订单" },
            { "103", "t_order_item", "订单明细" } };
        for (const auto& t : demoTables)
            demo.push_back({ { "tableid", t[0] }, { "tablecode", t[1] },
                { "tablename", testservice::Store::encode(QString::fromUtf8(t[2])).toStdString() } });
        Json realistic = Json::array();
        QStringList codes = kDemoCodes;
        for (const TableDef& t : realisticTables()) {
            if (!hostileNames && t.code == std::string("t_names"))
                continue;
            realistic.push_back({ { "tableid", std::to_string(t.id) }, { "tablecode", t.code },
                { "tablename", testservice::Store::encode(QString::fromUtf8(t.name)).toStdString() } });
            store.setList(
                testservice::demo::kProjectCode, QStringLiteral("FieldsList/%1").arg(t.id), t.fields);
            codes << QString::fromUtf8(t.code);
        }
        const Json reply { { "code", "ok" },
            { "data",
                Json::array({ { { "databaseid", "11" }, { "tables", demo } },
                    { { "databaseid", "12" },
                        { "tables",
                            Json::array({ { { "tableid", "104" }, { "tablecode", "t_log" },
                                { "tablename", "%E6%97%A5%E5%BF%97" } } }) } },
                    { { "databaseid", "13" }, { "tables", realistic } } }) } };
        service.script(Listener::Project, "/tarnwick/DatabaseList",
            Reply::json(QByteArray::fromStdString(reply.dump())));
        return codes;
    }

    // Moves everything below `from` to `kept/name`, out of the next run's way.
    QString keep(const QString& from, const QString& name)
    {
        const QString to = dir.path() + QStringLiteral("/kept/") + name;
        QDir().mkpath(QFileInfo(to).path());
        EXPECT_TRUE(QDir().rename(from, to)) << from.toStdString();
        return to;
    }

    // Every generated source below the folders, with no placeholder left.
    static QStringList javaSources(const QStringList& folders)
    {
        // The generators' own placeholders; "@code@" page marks stay in the texts.
        static const QRegularExpression placeholder(
            QStringLiteral("@(java_\\w+|tableCode_\\w+|tableName|createuser|createdatetime)@"));
        QStringList out;
        for (const QString& folder : folders) {
            QDirIterator it(folder, { QStringLiteral("*.java") }, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                QFile f(file);
                EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
                const QString text = QString::fromUtf8(f.readAll());
                const auto m = placeholder.match(text);
                EXPECT_FALSE(m.hasMatch()) << file.toStdString() << ": " << m.captured().toStdString();
                out << file;
            }
        }
        out.sort();
        return out;
    }

    // Compiles the sources with the stand-ins in one javac call; empty when
    // it built, else what the compiler said.
    // With `withLocals` the classes keep their local variables' names.
    QString compile(const QStringList& sources, int maxErrors = 200, bool withLocals = false)
    {
        const QString javac = QStandardPaths::findExecutable(QStringLiteral("javac"));
        const QString servlet = QStringLiteral("/usr/share/java/servlet-api.jar");
        const QString gson = QStringLiteral("/usr/share/java/gson.jar");
        if (javac.isEmpty() || !QFile::exists(servlet) || !QFile::exists(gson))
            return QStringLiteral("javac, the servlet API or Gson is missing: run scripts/install-deps");
        QStringList all = sources;
        QDirIterator it(kStubs, { QStringLiteral("*.java") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next();
        const QString argFile = dir.path() + QStringLiteral("/javac-sources.txt");
        QFile list(argFile);
        if (!list.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write ") + argFile;
        for (const QString& s : all)
            list.write("\"" + s.toUtf8() + "\"\n");
        list.close();
        const QString classes = dir.path() + QStringLiteral("/classes");
        QDir().mkpath(classes);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Where a failing javac leaves its parameter file.
        p.setWorkingDirectory(dir.path());
        QStringList args { QStringLiteral("-J-XX:+UseSerialGC"), QStringLiteral("-J-XX:TieredStopAtLevel=1"),
            QStringLiteral("-encoding"), QStringLiteral("UTF-8"), QStringLiteral("-nowarn"),
            QStringLiteral("-proc:none"), QStringLiteral("-Xmaxerrs"), QString::number(maxErrors),
            QStringLiteral("-cp"), servlet + QLatin1Char(':') + gson, QStringLiteral("-d"), classes,
            QLatin1Char('@') + argFile };
        if (withLocals)
            args.prepend(QStringLiteral("-g"));
        p.start(javac, args);
        // A loaded machine running eight copies takes minutes for the largest set.
        if (!p.waitForFinished(600000)) {
            p.kill();
            p.waitForFinished();
            return QStringLiteral("javac did not finish");
        }
        const QString said = QString::fromUtf8(p.readAll());
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return {};
        return said.isEmpty() ? QStringLiteral("javac failed") : said;
    }
};

TEST_F(JavaCompileTest, ServletRunsWithAndWithoutMultiTerminalBuild)
{
    const QStringList codes = addRealisticTables();
    // Both list templates, in two packages, the first run registering interfaces.
    for (const bool pcApp : { true, false }) {
        launch([&](TFormCreateCode& d) {
            d.CheckBoxPcApp->setChecked(pcApp);
            d.EditClassPath->setText(pcApp ? QStringLiteral(".oa") : QStringLiteral(".plain"));
            // The second run's codes are taken: it registers nothing.
            tickAndRun(d, codes, pcApp);
        });
        EXPECT_TRUE(closed());
        keep(code(QStringLiteral("api")), pcApp ? QStringLiteral("pcapp") : QStringLiteral("plain"));
    }
    // t_empty has no field, so no key (真实主键): its servlets could find no row.
    const QStringList keyless { "t_empty" };
    QStringList refusals;
    for (const QString& table : keyless)
        refusals << noKeyFieldMessage(table);
    EXPECT_EQ(dialogs.texts(), refusals + refusals);
    const QStringList sources = javaSources(
        { dir.path() + QStringLiteral("/kept/pcapp"), dir.path() + QStringLiteral("/kept/plain") });
    ASSERT_EQ(sources.size(), 2 * 5 * (codes.size() - keyless.size()));
    const QString said = compile(sources);
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();

    // A table without 新建 fields answers "998" instead of inserting an empty row.
    QFile noNew(dir.path() + QStringLiteral("/kept/plain/t_nonew/T_nonewNew.java"));
    ASSERT_TRUE(noNew.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(noNew.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("String[] insertColumns = new String[] {  };\r\n"
                                             "\t\t\t\t\t\tif (insertColumns.length == 0) {")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("CommFunc.writeResult(response, \"998\", \"没有可新建的字段!\");")));

    // A table without an auto-numbered column asks for no maximum: the
    // query would read "max()".
    QFile visit(dir.path() + QStringLiteral("/kept/plain/t_visit/T_visitNew.java"));
    ASSERT_TRUE(visit.open(QIODevice::ReadOnly));
    const QString visitText = QString::fromUtf8(visit.readAll());
    EXPECT_FALSE(visitText.contains(QStringLiteral("max()"))) << visitText.toStdString();
    EXPECT_TRUE(visitText.contains(QStringLiteral("String maxIdColumn = \"\";")));
}

// Codes, names and class paths as users type them, in every table a servlet
// reads: the main table, its detail table and the package. Each table of the
// run compiles, or is refused by name before anything of it is written.
TEST_F(JavaCompileTest, HostileCodesNamesAndClassPathsCompileOrAreRefusedByName)
{
    openDemoProject();
    const QStringList hostile { "q\"x", "a\\b", "a\r\nb", "*/", "\\u0061", "class", "1a", "名称", "_x1" };
    const QStringList javaNames { "名称", "_x1" };
    struct Row {
        QString code;
        Json fields;
        Json detail; // null: no detail table in the grid
        QString name;
        QString refusal; // empty: written, and it compiles
    };
    const Json key = fieldJson(
        QStringLiteral("id"), "int", { "primarykey", "isrealkey", "isaddone", "isdelete", "isinfo" });
    std::vector<Row> rows;
    int n = 0;
    auto next = [&] { return QStringLiteral("t_h%1").arg(n++, 2, 10, QLatin1Char('0')); };
    for (const QString& h : hostile) {
        const bool ok = javaNames.contains(h);
        // A field code of the detail table.
        const QString d = next();
        rows.push_back(
            { d, Json::array({ key, fieldJson("title", "varchar", { "isnew", "isupdate", "islist" }) }),
                Json::array({ fieldJson("id", "int", { "isrealkey", "isaddone" }),
                    fieldJson(d + "ID", "int", { "isnew" }), fieldJson(h, "varchar", { "isnew" }) }),
                QStringLiteral("明细"), ok ? QString() : javaFieldCodeMessage(d + "Detail", h) });
        // A field code of the main table.
        const QString m = next();
        rows.push_back({ m,
            Json::array(
                { key, fieldJson(h, "varchar", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }) }),
            Json(), QStringLiteral("主表"), ok ? QString() : javaFieldCodeMessage(m, h) });
        // The table's name, a field's and a detail field's.
        const QString t = next();
        rows.push_back({ t,
            Json::array({ key,
                fieldJson("title", "varchar", { "isnew", "isupdate", "islist", "isinfo", "isfilter" }, h) }),
            Json::array({ fieldJson(t + "ID", "int", { "isnew" }), fieldJson("qty", "int", { "isnew" }, h) }),
            h, QString() });
    }
    // No key: rows found, changed and deleted by nothing.
    const QString keyless = next();
    rows.push_back({ keyless,
        Json::array({ fieldJson("a", "varchar",
                          { "primarykey", "isnew", "isupdate", "islist", "isinfo", "isdelete" }),
            fieldJson("b", "varchar", { "isnew", "isupdate" }) }),
        Json(), QStringLiteral("无主键"), noKeyFieldMessage(keyless) });
    const QString empty = next();
    rows.push_back({ empty, Json::array(), Json(), QStringLiteral("空表"), noKeyFieldMessage(empty) });

    Json tables = Json::array();
    QStringList codes, refusals, written;
    int id = 7000;
    for (const Row& r : rows) {
        tables.push_back({ { "tableid", std::to_string(id) }, { "tablecode", r.code.toStdString() },
            { "tablename", testservice::Store::encode(r.name).toStdString() } });
        store.setList(testservice::demo::kProjectCode, QStringLiteral("FieldsList/%1").arg(id++), r.fields);
        if (!r.detail.is_null()) {
            tables.push_back({ { "tableid", std::to_string(id) },
                { "tablecode", (r.code + "Detail").toStdString() }, { "tablename", "%E8%A1%A8" } });
            store.setList(
                testservice::demo::kProjectCode, QStringLiteral("FieldsList/%1").arg(id++), r.detail);
        }
        codes << r.code;
        (r.refusal.isEmpty() ? written : refusals) << (r.refusal.isEmpty() ? r.code : r.refusal);
    }
    const Json reply { { "code", "ok" },
        { "data",
            Json::array({ { { "databaseid", "1" }, { "databasename", "db" }, { "tables", tables } } }) } };
    service.script(
        Listener::Project, "/tarnwick/DatabaseList", Reply::json(QByteArray::fromStdString(reply.dump())));

    launch([&](TFormCreateCode& d) { tickAndRun(d, codes); });
    EXPECT_EQ(dialogs.texts(), refusals);
    QStringList folders = QDir(code(QStringLiteral("api"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    folders.sort();
    EXPECT_EQ(folders, written);
    QStringList kept { keep(code(QStringLiteral("api")), QStringLiteral("oa")) };

    // Class paths: a package name's segments, or refused before anything is
    // asked for or written.
    const struct {
        const char* typed;
        const char* package; // empty: refused
    } paths[] = {
        { "", "com.api" },
        { "oa", "com.apioa" },
        { " .oa.v2 ", "com.api.oa.v2" },
        { ".用户.$x_1", "com.api.用户.$x_1" },
        { ".my-app", "" },
        { ".", "" },
        { "..oa", "" },
        { ".oa.", "" },
        { ".1x", "" },
        { ".class", "" },
        { ".oa.int", "" },
        { "._", "" },
        { ".a b", "" },
        { ".q\"x", "" },
        { ".a\\b", "" },
        { ".a\r\nb", "" },
        { ".*/", "" },
        { ".\\u0061", "" },
    };
    const QString table = written.first();
    for (const auto& p : paths) {
        SCOPED_TRACE(p.typed);
        dialogs.clear();
        const QString typed = QString::fromUtf8(p.typed);
        launch([&](TFormCreateCode& d) {
            d.EditClassPath->setText(typed);
            // What the run asks for, after what the opening asked for.
            service.clearLog();
            tickAndRun(d, { table });
        });
        if (*p.package == 0) {
            EXPECT_EQ(dialogs.texts(), QStringList({ javaClassPathMessage(typed.trimmed()) }));
            EXPECT_TRUE(requestsTo("DatabaseList").empty());
            EXPECT_FALSE(QDir(code(QStringLiteral("api"))).exists());
            delete dialog.data();
            continue;
        }
        EXPECT_EQ(dialogs.texts(), QStringList());
        QFile f(code(QStringLiteral("api/%1/%2New.java").arg(table, upperFirst(table))));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readLine().startsWith(
            QStringLiteral("package %1.%2;").arg(QString::fromUtf8(p.package), table).toUtf8()));
        kept << keep(code(QStringLiteral("api")), QStringLiteral("path%1").arg(kept.size()));
    }

    const QStringList sources = javaSources(kept);
    ASSERT_EQ(sources.size(), 5 * (written.size() + int(kept.size()) - 1));
    const QString said = compile(sources);
    EXPECT_TRUE(said.isEmpty()) << said.left(4000).toStdString();
}

TEST_F(JavaCompileTest, SpringCloudAndSpringBootTreesBuild)
{
    const QStringList codes = addRealisticTables(false);
    for (const bool cloud : { true, false }) {
        launch([&](TFormCreateCode& d) {
            QRadioButton* button = cloud ? d.RadioButtonSprinCloud : d.RadioButtonSprinBoot;
            button->setEnabled(true);
            button->setChecked(true);
            d.EditClassPath->setText(cloud ? QStringLiteral(".cloud") : QStringLiteral(".boot"));
            tickAndRun(d, codes, true);
        });
        EXPECT_TRUE(closed());
    }
    // t_empty has no field, so no key (主键) its mapper could find a row by.
    EXPECT_EQ(dialogs.texts(),
        QStringList({ noPrimaryKeyFieldMessage("t_empty"), noPrimaryKeyFieldMessage("t_empty") }));
    const QStringList sources
        = javaSources({ code(QStringLiteral("springcloud")), code(QStringLiteral("springboot")) });
    // Six Java sources (and a mapper) per table and generator.
    ASSERT_EQ(sources.size(), 2 * 6 * (codes.size() - 1));
    const QString said = compile(sources);
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

TEST_F(JavaCompileTest, FirstGenerationServletsBuild)
{
    openDemoProject();
    std::vector<std::pair<QString, Json>> tables;
    for (const TableDef& t : realisticTables())
        tables.emplace_back(QString::fromUtf8(t.code), t.fields);
    launch([&](TFormCreateCode& d) {
        // The demo tables' field lists as the service answers them.
        for (const auto& db : store.project(testservice::demo::kProjectCode)->lists["DatabaseList"])
            for (const auto& t : db["tables"]) {
                const QString tableCode = QString::fromStdString(t.value("tablecode", ""));
                if (!kDemoCodes.contains(tableCode))
                    continue;
                ASSERT_EQ(FormHttp->FieldsListForCreate(QString::fromStdString(t.value("tableid", "")), d),
                    QStringLiteral("ok"));
                tables.emplace_back(tableCode, (*d.jsonFields)["data"]);
            }
        QDir().mkpath(d.gCodePath);
        d.InterfacesFolderId = QStringLiteral("21");
        for (const auto& [tableCode, fields] : tables) {
            d.jsonFields = std::make_shared<Json>(Json { { "code", "ok" }, { "data", fields } });
            d.tableCode_real = tableCode;
            d.tableCode_big = upperFirst(tableCode);
            d.tableCode_low = lowerFirst(tableCode);
            d.tableName = tableCode;
            d.createJava();
        }
    });
    EXPECT_EQ(dialogs.texts(), QStringList());
    ASSERT_EQ(tables.size(), realisticTables().size() + kDemoCodes.size());
    const QStringList sources = javaSources({ code() });
    ASSERT_EQ(sources.size(), 5 * int(tables.size()));
    const QString said = compile(sources);
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

// The names the servlet templates declare, the fragments' included.
QStringList servletTemplateNames()
{
    QStringList out;
    for (const QString& name :
        QDir(kModels).entryList({ QStringLiteral("Bug*.java") }, QDir::Files, QDir::Name)) {
        QFile f(kModels + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        out << javaDeclaredNames(QString::fromUtf8(f.readAll()));
    }
    out.removeDuplicates();
    return out;
}

// A field in one of the roles a field can have: the key, 新建, 修改, a 列表
// column, a 列表 filter, 详情.
const char* const kRoles[] = { "k", "n", "u", "c", "f", "i" };

Json roleField(int role, const QString& code)
{
    switch (role) {
    case 0: return fieldJson(code, "int", { "primarykey", "notnull", "isrealkey", "isdelete" });
    case 1: return fieldJson(code, "varchar", { "isnew" });
    case 2: return fieldJson(code, "varchar", { "isupdate" });
    case 3: return fieldJson(code, "varchar", { "islist" });
    case 4: return fieldJson(code, "varchar", { "isfilter" });
    default: return fieldJson(code, "varchar", { "isinfo" });
    }
}

struct RoleTable {
    QString code;
    Json fields = Json::array();
    // The field the run names in its refusal; empty for a table it writes.
    QString refused;
    // Refused although it compiles: its variable hides a class field the
    // servlet reads, so the servlet would read the variable instead.
    bool hides = false;
};

// The traits a table can add to the servlets: fields the template reads
// beside the role field, and a detail table in the grid.
struct Variant {
    const char* tag;
    Json context;
    bool detail;
};

std::vector<Variant> variants()
{
    auto f = [](const char* code, const char* type, std::initializer_list<const char*> flags) {
        return fieldJson(QString::fromUtf8(code), QString::fromUtf8(type), flags);
    };
    const Json workflow = Json::array({ f("FlowStatus", "int", { "isupdate", "islist", "isinfo" }) });
    return {
        { "p", Json::array(), false },
        { "c", Json::array({ f("CheckCode", "varchar", { "isnew", "isupdate", "checkduplication" }) }),
            false },
        { "w", workflow, false },
        { "d", Json::array(), true },
        { "dw", workflow, true },
        // Organisation, department, learning stage, order, and a column the
        // database numbers, which the batch insert numbers with String.valueOf.
        { "o",
            Json::array({ f("OrgID", "int", { "isnew" }), f("DepartmentID", "int", { "isnew" }),
                f("LearningStageID", "int", { "isnew" }), f("OrderNumber", "int", { "isnew", "isorder" }),
                f("AutoNo", "int", { "isaddone" }) }),
            false },
    };
}

// The key of the baseline tables, and of the tables whose role field is no key.
Json baselineKey()
{
    return fieldJson(QStringLiteral("kid"), "int",
        { "primarykey", "isrealkey", "isaddone", "isdelete", "isinfo", "isupdate" });
}

// The detail table of every table of a detail variant.
Json detailFields()
{
    return Json::array({ fieldJson(QStringLiteral("ID"), "int", { "primarykey", "isrealkey", "isaddone" }),
        fieldJson(QStringLiteral("Qty"), "int", { "isnew" }) });
}

// The names of the fields, parameters and local variables of compiled
// classes, as javap reads them from the classes' tables (javac -g).
QStringList compiledNames(const QString& classes)
{
    QStringList files;
    QDirIterator it(classes, { QStringLiteral("*.class") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    const QString javap = QStandardPaths::findExecutable(QStringLiteral("javap"));
    EXPECT_FALSE(javap.isEmpty());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(javap, QStringList { QStringLiteral("-p"), QStringLiteral("-l") } + files);
    EXPECT_TRUE(p.waitForFinished(600000));
    const QString said = QString::fromUtf8(p.readAll());
    static const QRegularExpression local(QStringLiteral("^\\s+\\d+\\s+\\d+\\s+\\d+\\s+(\\S+)\\s+\\S+$"));
    static const QRegularExpression field(QStringLiteral("^  [^(]*\\s([\\w$]+);$"));
    QStringList out;
    for (const QString& line : said.split(QLatin1Char('\n'))) {
        auto m = local.match(line);
        if (!m.hasMatch())
            m = field.match(line);
        // Names javac makes itself hold a "$"; "this" is no declaration.
        if (m.hasMatch() && !m.captured(1).contains(QLatin1Char('$'))
            && m.captured(1) != QLatin1String("this"))
            out << m.captured(1);
    }
    out.removeDuplicates();
    return out;
}

TEST_F(JavaCompileTest, EveryNameATemplateDeclaresIsRefusedInARoleExactlyWhereItWouldNotCompileOrHidesOne)
{
    const QStringList scanned = servletTemplateNames();
    // The templates' own variables, among them those that decide a run.
    for (const char* name :
        { "request", "sHtml", "sord", "jsonObject", "OrderNumberNew", "action", "result" })
        EXPECT_TRUE(scanned.contains(QLatin1String(name))) << name;
    RecordProperty("template_names", scanned.join(' ').toStdString());
    openDemoProject();

    const std::vector<Variant> kinds = variants();
    std::vector<RoleTable> tables;
    QStringList refusedSources;
    QStringList names = scanned;
    // Detail tables by the code of their main table, with their ids.
    std::map<QString, int> detailIds;
    int nextDetailId = 6000;
    launch([&](TFormCreateCode& d) {
        // The run's own state, as a run sets it before its first table.
        const ServletFragments fragments = readServletFragments(d.gModelPath);
        d.New_detail = fragments.New_detail;
        d.New_detail_workflow = fragments.New_detail_workflow;
        d.New_normal = fragments.New_normal;
        d.New_workflow = fragments.New_workflow;
        d.Update_detail = fragments.Update_detail;
        d.Update_detail_workflow = fragments.Update_detail_workflow;
        d.Update_normal = fragments.Update_normal;
        d.Update_workflow = fragments.Update_workflow;
        d.Delete_detail = fragments.Delete_detail;
        d.strListDictionary = servletDictionaryCodes();
        auto sources = [&](const QString& code, const Json& fields, const Variant& v) {
            d.jsonFields = std::make_shared<Json>(Json { { "code", "ok" }, { "data", fields } });
            d.tableCode_real = code;
            d.tableCode_big = upperFirst(code);
            d.tableCode_low = lowerFirst(code);
            d.detailTableCode = code + QStringLiteral("Detail");
            d.tableName = code;
            d.tableCodeList = { code };
            d.jsonDb.reset();
            if (v.detail) {
                // The grid lists the detail table, which the run then asks for.
                auto [at, added] = detailIds.emplace(code, nextDetailId);
                if (added) {
                    store.setList(testservice::demo::kProjectCode,
                        QStringLiteral("FieldsList/%1").arg(nextDetailId++), detailFields());
                }
                d.tableCodeList << d.detailTableCode;
                d.jsonDb = std::make_shared<Json>(Json { { "code", "ok" },
                    { "data",
                        Json::array({ { { "databaseid", "1" },
                            { "tables",
                                Json::array({ { { "tableid", std::to_string(at->second) },
                                    { "tablecode", d.detailTableCode.toStdString() } } }) } } }) } });
            }
            EXPECT_TRUE(d.readDetailFields());
            return d.servletSources(d.servletTexts());
        };
        // A table without a key is refused whatever its names: one that has
        // none gets the baseline's.
        auto withContext = [](const Variant& v, const Json& fields) {
            Json all = v.context;
            bool keyed = false;
            for (const Json& f : fields) {
                all.push_back(f);
                keyed = keyed || f.value("isrealkey", "") == "Y";
            }
            if (!keyed)
                all.push_back(baselineKey());
            return all;
        };
        auto clash = [&](const QString& code, const Json& fields, const Variant& v) {
            QStringList filled;
            for (const auto& s : sources(code, withContext(v, fields), v))
                filled << s.scanned;
            return firstClashingFieldCode(fieldList(d.jsonFields.get()), filled);
        };
        auto write = [&](const QString& folder, const QString& code, const Json& fields, const Variant& v,
                         const QString& breaking) {
            QStringList out;
            for (const auto& s : sources(code, withContext(v, fields), v)) {
                if (!breaking.isEmpty() && !javaClashingNames(s.scanned).contains(breaking))
                    continue;
                const QString file = folder + d.tableCode_low + QLatin1Char('/') + s.fileName;
                QDir().mkpath(QFileInfo(file).path());
                rewriteFile(file, s.text);
                out << file;
            }
            return out;
        };

        // The names javac sees: every variant's servlets with a field in each
        // role, compiled with their local variables' names; the fields' own
        // codes are no names of the templates.
        QStringList baseline;
        QStringList fieldCodes { "ID", "Qty" };
        for (const Variant& v : kinds) {
            Json fields = Json::array();
            fields.push_back(baselineKey());
            for (int role = 0; role < 6; ++role)
                fields.push_back(roleField(role, QStringLiteral("r%1").arg(role)));
            for (const Json& f : withContext(v, fields))
                fieldCodes << QString::fromStdString(f.value("code", ""));
            baseline << write(dir.path() + QStringLiteral("/baseline/"),
                QStringLiteral("t_%1_base").arg(QLatin1String(v.tag)), fields, v, QString());
        }
        const QString built = compile(baseline, 200, true);
        ASSERT_TRUE(built.isEmpty()) << built.toStdString();
        // The servlets' classes only, not the stand-ins compiled beside them.
        QStringList seen = compiledNames(dir.path() + QStringLiteral("/classes/com/api"));
        for (const QString& code : fieldCodes)
            seen.removeAll(code);
        // The workflow's own locals, and classes of java.lang that the
        // servlets and their field texts name without an import.
        for (const char* name : { "rel", "ActionID", "sInsert", "maxId", "maxIdColumn" })
            EXPECT_TRUE(seen.contains(QLatin1String(name))) << name << ": " << seen.join(' ').toStdString();
        QStringList outside;
        for (const QString& name : seen
                + QStringList { "rel", "ActionID", "FlowStatus", "String", "Integer", "Long", "Math",
                    "System", "Object", "StringBuilder" })
            if (!names.contains(name) && !outside.contains(name))
                outside << name;
        RecordProperty("names_from_outside_the_scanner", outside.join(' ').toStdString());
        names << outside;
        QDir(dir.path() + QStringLiteral("/classes")).removeRecursively();

        for (const Variant& v : kinds) {
            QStringList contextCodes;
            for (const Json& f : v.context)
                contextCodes << asciiLower(QString::fromStdString(f.value("code", "")));
            for (int role = 0; role < 6; ++role) {
                // Beside the key the other roles' tables get.
                if (role == 1)
                    contextCodes << QStringLiteral("kid");
                const QString prefix
                    = QStringLiteral("t_%1_%2_").arg(QLatin1String(v.tag), QLatin1String(kRoles[role]));
                // The names the role takes share as few tables as they can; a
                // refused name has a table of its own.
                RoleTable group;
                int groups = 0, refused = 0;
                auto startGroup = [&] {
                    group = RoleTable { prefix + QStringLiteral("ok%1").arg(groups++), Json::array(),
                        QString() };
                };
                startGroup();
                QStringList refusedNames;
                for (const QString& name : names) {
                    // A second column of a code the variant has is no table a user has.
                    if (contextCodes.contains(asciiLower(name)))
                        continue;
                    const QString single = prefix + QStringLiteral("no%1").arg(refused);
                    const Json field = roleField(role, name);
                    if (!clash(single, Json::array({ field }), v).isNull()) {
                        ++refused;
                        refusedNames << name;
                        tables.push_back({ single, withContext(v, Json::array({ field })), name });
                        const QStringList written = write(dir.path() + QStringLiteral("/refused/"), single,
                            Json::array({ field }), v, name);
                        EXPECT_FALSE(written.isEmpty()) << single.toStdString();
                        refusedSources << written;
                        continue;
                    }
                    Json widened = group.fields;
                    widened.push_back(field);
                    if (!clash(group.code, widened, v).isNull()) {
                        group.fields = withContext(v, group.fields);
                        tables.push_back(group);
                        startGroup();
                        widened = Json::array({ field });
                    }
                    group.fields = widened;
                }
                if (!group.fields.empty()) {
                    group.fields = withContext(v, group.fields);
                    tables.push_back(group);
                }
                // Kept in the test report (--gtest_output=xml).
                RecordProperty(std::string("refused_") + v.tag + "_" + kRoles[role],
                    refusedNames.join(' ').toStdString());
                if (role == 0 && v.tag == std::string("p")) {
                    // The batch import reads the insert statement's constant where
                    // the key's variable stands.
                    EXPECT_TRUE(refusedNames.contains(QLatin1String("INSERT_ONE")))
                        << refusedNames.join(' ').toStdString();
                }
                if (role == 0 && v.tag == std::string("o")) {
                    // Beside a column the database numbers, the batch insert
                    // calls String.valueOf.
                    EXPECT_TRUE(refusedNames.contains(QLatin1String("String")))
                        << refusedNames.join(' ').toStdString();
                }
            }
        }
        // A key of the constant's own type compiles, and still is refused.
        RoleTable hidden { QStringLiteral("t_k_hides"),
            Json::array({ fieldJson(QStringLiteral("INSERT_ONE"), "varchar",
                { "primarykey", "notnull", "isrealkey", "isdelete" }) }),
            QStringLiteral("INSERT_ONE"), true };
        EXPECT_EQ(clash(hidden.code, hidden.fields, kinds[0]), hidden.refused);
        refusedSources << write(
            dir.path() + QStringLiteral("/refused/"), hidden.code, hidden.fields, kinds[0], hidden.refused);
        tables.push_back(hidden);
        d.jsonFields.reset();
        d.jsonDb.reset();
    });
    ASSERT_FALSE(HasFatalFailure());

    // The run over every table: one refusal per refused table, naming its
    // field, the five servlets of every other. The detail tables stand in
    // the grid, unticked.
    Json list = Json::array();
    QStringList codes, messages;
    int id = 3000;
    for (const RoleTable& t : tables) {
        list.push_back({ { "tableid", std::to_string(id) }, { "tablecode", t.code.toStdString() },
            { "tablename", "%E8%A1%A8" } });
        store.setList(testservice::demo::kProjectCode, QStringLiteral("FieldsList/%1").arg(id++), t.fields);
        codes << t.code;
        if (!t.refused.isEmpty())
            messages << javaFieldCodeMessage(t.code, t.refused);
    }
    for (const RoleTable& t : tables) {
        const auto detail = detailIds.find(t.code);
        if (detail != detailIds.end())
            list.push_back({ { "tableid", std::to_string(detail->second) },
                { "tablecode", (t.code + QStringLiteral("Detail")).toStdString() },
                { "tablename", "%E8%A1%A8" } });
    }
    // Every table of a detail variant has its detail table.
    for (const RoleTable& t : tables)
        EXPECT_EQ(detailIds.count(t.code), t.code.startsWith(QLatin1String("t_d")) ? 1u : 0u)
            << t.code.toStdString();
    const Json reply { { "code", "ok" },
        { "data",
            Json::array({ { { "databaseid", "1" }, { "databasename", "db" }, { "tables", list } } }) } };
    service.script(
        Listener::Project, "/tarnwick/DatabaseList", Reply::json(QByteArray::fromStdString(reply.dump())));
    launch([&](TFormCreateCode& d) { tickAndRun(d, codes); });
    EXPECT_EQ(dialogs.texts(), messages);
    QStringList written;
    for (const RoleTable& t : tables)
        if (t.refused.isEmpty())
            written << t.code;
    QStringList folders = QDir(code(QStringLiteral("api"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    written.sort();
    folders.sort();
    EXPECT_EQ(folders, written);

    // What the run wrote builds in one compiler call.
    const QStringList accepted = javaSources({ code(QStringLiteral("api")) });
    ASSERT_EQ(accepted.size(), 5 * written.size());
    const QString built = compile(accepted);
    EXPECT_TRUE(built.isEmpty()) << built.left(4000).toStdString();
    // What it refused does not. javac itself can fail on broken sources
    // (javac 17 asserts in its error recovery); it then stops at that class,
    // so the tables it said nothing of yet go to another call.
    QSet<QString> failing;
    static const QRegularExpression error(
        QStringLiteral("^(.+\\.java):\\d+: error:"), QRegularExpression::MultilineOption);
    QStringList pending = refusedSources;
    QString said;
    while (!pending.isEmpty()) {
        said = compile(pending, 1000000);
        QSet<QString> seen;
        for (auto it = error.globalMatch(said); it.hasNext();)
            seen.insert(QFileInfo(it.next().captured(1)).dir().dirName());
        failing += seen;
        // javac's words when it ends that way.
        if (!said.contains(QLatin1String("An exception has occurred in the compiler"))
            && !said.contains(QLatin1String("printing javac parameters to:")))
            break;
        const qsizetype before = pending.size();
        pending.removeIf([&](const QString& file) { return seen.contains(QFileInfo(file).dir().dirName()); });
        ASSERT_LT(pending.size(), before) << "javac failed before naming any table\n"
                                          << said.left(4000).toStdString();
    }
    int compiled = 0, refusedCount = 0;
    for (const RoleTable& t : tables) {
        const bool fails = failing.contains(lowerFirst(t.code));
        EXPECT_EQ(fails, !t.refused.isEmpty() && !t.hides)
            << t.code.toStdString() << " " << t.refused.toStdString() << "\n"
            << said.left(4000).toStdString();
        (t.refused.isEmpty() ? compiled : refusedCount)++;
    }
    RecordProperty("tables", int(tables.size()));
    RecordProperty("tables_compiled", compiled);
    RecordProperty("tables_refused", refusedCount);
}

} // namespace
