// What the generators write builds with a real Java compiler: the servlet run
// (with and without 多终端, registering interfaces), Spring Cloud, Spring Boot
// and the first-generation writer, over the demo project's tables and a
// realistic table set, against the servlet API and Gson from Debian and the
// stand-ins in javastubs/ for the target project's own library. Each test
// compiles all its sources in one javac call.
#include "CodegenTestSupport.h"
#include "CreateCodeFixture.h"
#include "codegen/GeneratorFiles.h"
#include "codegen/SpringBootManager.h"
#include "codegen/SpringCloudManager.h"
#include "testservice/DemoProject.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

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
// fields, one whose fields are all unticked for 新建 and one whose key is
// neither entered nor changed but checked for duplicates.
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
    return {
        { 901, "Contract", "合同", contract },
        { 902, "ContractDetail", "合同明细", detail },
        { 903, "t_visit", "来访", visit },
        { 904, "t_visitDetail", "来访地点", visitDetail },
        { 905, "Dept", "部门", dept },
        { 906, "t_empty", "空表", Json::array() },
        { 907, "t_nonew", "不可新建", noNew },
        { 908, "t_coded", "编码", coded },
    };
}

const QStringList kDemoCodes { "t_user", "t_order", "t_order_item", "t_log" };

class JavaCompileTest : public CreateCodeTest {
protected:
    void SetUp() override
    {
        CreateCodeTest::SetUp();
        for (TSpringManager* m : { static_cast<TSpringManager*>(SpringCloudManager()),
                 static_cast<TSpringManager*>(SpringBootManager()) }) {
            const QString kind
                = m == SpringCloudManager() ? QStringLiteral("springcloud") : QStringLiteral("springboot");
            m->setModelPath(kModels + kind);
            m->setTargetFilePath(code(kind));
        }
    }

    // The demo project with the realistic tables in a third database; the
    // demo tables keep their own field lists.
    QStringList addRealisticTables()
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
    QString compile(const QStringList& sources)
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
        p.start(javac,
            { QStringLiteral("-J-XX:+UseSerialGC"), QStringLiteral("-J-XX:TieredStopAtLevel=1"),
                QStringLiteral("-encoding"), QStringLiteral("UTF-8"), QStringLiteral("-nowarn"),
                QStringLiteral("-proc:none"), QStringLiteral("-Xmaxerrs"), QStringLiteral("200"),
                QStringLiteral("-cp"), servlet + QLatin1Char(':') + gson, QStringLiteral("-d"), classes,
                QLatin1Char('@') + argFile });
        if (!p.waitForFinished(120000)) {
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
    EXPECT_EQ(dialogs.texts(), QStringList());
    const QStringList sources = javaSources(
        { dir.path() + QStringLiteral("/kept/pcapp"), dir.path() + QStringLiteral("/kept/plain") });
    ASSERT_EQ(sources.size(), 2 * 5 * codes.size());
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
}

TEST_F(JavaCompileTest, SpringCloudAndSpringBootTreesBuild)
{
    const QStringList codes = addRealisticTables();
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
    EXPECT_EQ(dialogs.texts(), QStringList());
    const QStringList sources
        = javaSources({ code(QStringLiteral("springcloud")), code(QStringLiteral("springboot")) });
    // Six Java sources (and a mapper) per table and generator.
    ASSERT_EQ(sources.size(), 2 * 6 * codes.size());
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
        for (const auto& db : (*FormHttp->workspace().gJsonDb)["data"])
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

} // namespace
