// The code generation dialog against the test service: the table grid, the
// folder list, the search, and the servlet run with its files, progress and
// interface registration.
#include "CodegenTestSupport.h"
#include "CreateCodeFixture.h"
#include "codegen/ServletTexts.h"
#include "codegen/SpringBootManager.h"
#include "codegen/SpringCloudManager.h"
#include "testservice/HostileReplies.h"

#include <QLineEdit>
#include <QTest>

namespace {

using namespace codegentest;

TEST_F(CreateCodeTest, TheGridAndTheFolderListComeFromTheProject)
{
    openDemoProject();
    // The dialog reads the list for itself: the one the database tree was
    // built from stays as it was.
    const JsonRef held = FormHttp->workspace().gJsonDb;
    launch([this, held](TFormCreateCode& d) {
        EXPECT_EQ(FormHttp->workspace().gJsonDb, held);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("生成代码"));
        EXPECT_FALSE(d.gridDb->canRowSelect);
        EXPECT_TRUE(d.gridDb->Editing());
        for (int col = 0; col < 10; ++col)
            EXPECT_EQ(d.gridDb->isCheckedCol(col), col >= 4) << col;
        int tables = 0;
        for (const auto& db : store.project(testservice::demo::kProjectCode)->lists["DatabaseList"])
            tables += int(db["tables"].size());
        ASSERT_EQ(d.gridDb->RowCount(), tables + 1);
        const QStringList first { "11", "业务库", "t_user", "用户", "N", "Y", "Y", "Y", "Y", "Y" };
        const QStringList log { "12", "日志库", "t_log", "操作日志", "N", "Y", "Y", "Y", "Y", "Y" };
        int logRow = 0;
        for (int row = 1; row < d.gridDb->RowCount(); ++row)
            if (d.gridDb->Cells(2, row) == QLatin1String("t_log"))
                logRow = row;
        ASSERT_GT(logRow, 0);
        for (int col = 0; col < 10; ++col) {
            EXPECT_EQ(d.gridDb->Cells(col, 1), first[col]);
            EXPECT_EQ(d.gridDb->Cells(col, logRow), log[col]);
        }
        EXPECT_EQ(d.gridDb->Cells(2, 3), QStringLiteral("t_order_item"));
        QStringList folders;
        for (int i = 0; i < d.ComboBoxFolder->count(); ++i)
            folders << d.ComboBoxFolder->itemText(i);
        EXPECT_EQ(folders, QStringList({ "根", "用户", "权限", "订单" }));
        EXPECT_EQ(d.strListFolderId, QStringList({ "0", "21", "22", "23" }));
        EXPECT_EQ(d.ComboBoxFolder->currentIndex(), 0);
        EXPECT_EQ(d.EditClassPath->text(), QStringLiteral(".oa"));
        EXPECT_TRUE(d.RadioButtonServlet->isChecked());
        EXPECT_FALSE(d.RadioButtonSprinCloud->isEnabled());
        EXPECT_FALSE(d.ProgressBar->isVisible());
    });
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(CreateCodeTest, RefusedListsLeaveOneEmptyRowAndTheRootUnselected)
{
    openDemoProject();
    service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", Reply::json(R"({"code":"999"})"));
    service.scriptOnce(
        Listener::Project, "/tarnwick/InterfacesFolderListForCreateCode", Reply::json("no json"));
    launch([](TFormCreateCode& d) {
        EXPECT_EQ(d.gridDb->RowCount(), 2);
        for (int col = 0; col < 10; ++col)
            EXPECT_EQ(d.gridDb->Cells(col, 1), QString());
        EXPECT_EQ(d.ComboBoxFolder->count(), 1);
        EXPECT_EQ(d.ComboBoxFolder->itemText(0), QStringLiteral("根"));
        EXPECT_EQ(d.ComboBoxFolder->currentIndex(), -1);
        // Ticked "生成接口" without a folder is refused before anything runs.
        d.CheckBoxCreateInterface->setChecked(true);
        d.ButtonOk->click();
    });
    EXPECT_EQ(
        dialogs.texts(), QStringList({ "加载数据表失败！", "请选择接口文件夹，或先新建一个接口文件夹！" }));
    EXPECT_FALSE(closed());
    EXPECT_FALSE(dialog->ProgressBar->isVisible());
}

TEST_F(CreateCodeTest, SearchFindsCodesAndNamesInTurnAndWraps)
{
    openDemoProject();
    launch([](TFormCreateCode& d) {
        const QStringList codes { "t_user", "t_order", "t_log", "my_torder", "t_hist", "order_list" };
        const QStringList names { "用户", "订单", "日志", "x", "Order历史", "清单" };
        d.gridDb->setRowCount(7);
        for (int i = 0; i < 6; ++i) {
            d.gridDb->setCells(2, i + 1, codes[i]);
            d.gridDb->setCells(3, i + 1, names[i]);
        }
        d.gridDb->setRowCount(6); // drop "order_list" for the walk below
        const struct {
            const char* text;
            int row; // current row after the search, -1 for "stays"
            int position;
        } steps[] = {
            { "ORDER", 2, 2 },
            { "ORDER", 4, 4 },
            { "ORDER", 5, 5 },
            { "ORDER", -1, -1 },
            { "ORDER", 2, 2 },
        };
        for (const auto& s : steps) {
            const int before = d.gridDb->Row();
            d.searchList(QString::fromUtf8(s.text), d.gridDb);
            EXPECT_EQ(d.gridDb->Row(), s.row < 0 ? before : s.row) << s.text;
            EXPECT_EQ(d.currentSearchList, s.position);
        }
        // A leading blank anchors at the start of a code or name.
        d.gridDb->setRowCount(7);
        d.gridDb->setCells(2, 6, codes[5]);
        d.currentSearchList = -1;
        d.searchList(QStringLiteral(" ord"), d.gridDb);
        EXPECT_EQ(d.currentSearchList, 5);
        d.searchList(QStringLiteral(" ord"), d.gridDb);
        EXPECT_EQ(d.currentSearchList, 6);
        // An empty text matches nothing; other characters are literal.
        d.currentSearchList = -1;
        d.searchList(QString(), d.gridDb);
        EXPECT_EQ(d.currentSearchList, -1);
        d.searchList(QStringLiteral("t.o"), d.gridDb);
        EXPECT_EQ(d.currentSearchList, -1);
    });
}

TEST_F(CreateCodeTest, RunShowsProgressPerTableWithTheControlsLocked)
{
    openDemoProject();
    scriptTables({ "a1", "a2", "a3", "a4", "a5", "a6", "a7", "skip" });
    std::vector<int> values;
    int unlocked = 0;
    launch([&](TFormCreateCode& d) {
        QObject::connect(d.ProgressBar, &QProgressBar::valueChanged, [&](int v) {
            values.push_back(v);
            if (d.ButtonOk->isEnabled() || d.ButtonCancel->isEnabled() || d.CheckBoxPcApp->isEnabled()
                || d.ComboBoxFolder->isEnabled() || d.CheckBoxCreateInterface->isEnabled()
                || d.PageControl->isEnabled() || !d.ProgressBar->isVisible())
                ++unlocked;
            // Neither the close box nor Escape ends a run.
            d.close();
            d.reject();
            EXPECT_EQ(d.iTotleSelect, 8);
        });
        tickAndRun(d, { "a1", "a2", "a3", "a4", "a5", "a6", "a7" });
    });
    EXPECT_EQ(values, std::vector<int>({ 1, 12, 25, 38, 50, 62, 75, 88, 100 }));
    EXPECT_EQ(unlocked, 0);
    EXPECT_TRUE(closed());
    EXPECT_EQ(FormCreateCode, nullptr);
    EXPECT_TRUE(QDir(code(QStringLiteral("api/a7"))).exists());
    EXPECT_FALSE(QDir(code(QStringLiteral("api/skip"))).exists());
}

TEST_F(CreateCodeTest, OneCodeInTwoDatabasesCountsBothRows)
{
    openDemoProject();
    const QByteArray reply = R"({"code":"ok","data":[
        {"databaseid":"1","databasename":"a","tables":[{"tableid":"501","tablecode":"t_same","tablename":"x"}]},
        {"databaseid":"2","databasename":"b","tables":[{"tableid":"502","tablecode":"t_same","tablename":"y"},
                                                        {"tableid":"503","tablecode":"t_other","tablename":"z"}]},
        {"databaseid":"3"}, 7]})";
    service.script(Listener::Project, "/tarnwick/DatabaseList", Reply::json(reply));
    for (const char* id : { "501", "502" })
        store.setList(testservice::demo::kProjectCode, QStringLiteral("FieldsList/") + id,
            Json::array({ fieldJson("id", "int", { "isrealkey" }) }));
    std::vector<int> values;
    launch([&](TFormCreateCode& d) {
        ASSERT_EQ(d.gridDb->RowCount(), 4);
        QObject::connect(d.ProgressBar, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
        d.gridDb->setCells(4, 2, QStringLiteral("Y"));
        d.ButtonOk->click();
        EXPECT_EQ(d.iTotleSelect, 3);
        EXPECT_EQ(d.tableCodeList, QStringList({ "t_same", "t_same", "t_other" }));
    });
    EXPECT_EQ(values, std::vector<int>({ 1, 33, 67, 100 }));
    EXPECT_EQ(requestsTo("FieldsList").size(), 2u);
}

TEST_F(CreateCodeTest, TheDoneMessageShowsWithTheBarAtItsEnd)
{
    openDemoProject();
    // The desktop cannot open the output folder, so the run names it.
    shell.result = false;
    std::vector<int> barAtMessage;
    launch([&](TFormCreateCode& d) {
        dialogs.onCall = [&](const DialogCall&) { barAtMessage.push_back(d.ProgressBar->value()); };
        tickAndRun(d, { "t_log", "t_order_item" });
        dialogs.onCall = nullptr;
    });
    EXPECT_EQ(dialogs.texts(),
        QStringList(
            { QStringLiteral("文件已生成到：\n") + QDir::toNativeSeparators(code(QStringLiteral("api/"))) }));
    EXPECT_EQ(barAtMessage, std::vector<int>({ 100 }));
    EXPECT_TRUE(closed());
}

TEST_F(CreateCodeTest, RunWritesFiveFilledServletsPerTableAndRegistersThem)
{
    TFormMain& w = openDemoProject();
    const QString temp = dir.path() + QStringLiteral("/createcode/temp/");
    QDir().mkpath(temp + QStringLiteral("sub"));
    QFile(temp + QStringLiteral("left.txt")).open(QIODevice::WriteOnly);
    QDir().mkpath(code(QStringLiteral("springboot/old")));
    launch([](TFormCreateCode& d) { tickAndRun(d, { "t_order_item", "t_log" }, true); });
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());

    const QStringList ops { "Delete", "Info", "List", "New", "Update" };
    QStringList expected;
    for (const QString& table : { QStringLiteral("t_log"), QStringLiteral("t_order_item") })
        for (const QString& op : ops)
            expected << QStringLiteral("api/%1/T%2%3.java").arg(table, table.mid(1), op);
    EXPECT_EQ(filesBelow(code()), expected);
    for (const QString& file : expected) {
        QFile f(code(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (const QString& placeholder : servletPlaceholders())
            EXPECT_FALSE(text.contains(placeholder)) << file.toStdString() << placeholder.toStdString();
    }
    EXPECT_TRUE(QDir(code(QStringLiteral("pcapi"))).exists());
    ASSERT_EQ(shell.calls().size(), 1u);
    EXPECT_EQ(shell.calls()[0].target, code(QStringLiteral("api/")));
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // The registration as the service saw it.
    ASSERT_EQ(requestsTo("InterfacesFolderGetIdCreateCode").size(), 2u);
    EXPECT_EQ(requestsTo("InterfacesFolderNewForCreateCode").size(), 2u);
    const auto news = requestsTo("InterfacesNewCreateCode");
    const auto details = requestsTo("InterfacesDetailNewMutiCreateCode");
    ASSERT_EQ(news.size(), 10u);
    ASSERT_EQ(details.size(), 10u);
    EXPECT_EQ(formValue(news[8].body, "interfacecode"), QStringLiteral("T_logList"));
    EXPECT_EQ(formValue(news[8].body, "interfactype"), QStringLiteral("GET"));
    EXPECT_EQ(formValue(news[5].body, "interfacename"), QStringLiteral("新建操作日志"));
    EXPECT_TRUE(formValue(news[5].body, "descs").contains(QStringLiteral("表名称、代码：操作日志 t_log")));
    auto params = [&](int i) {
        const QString list = formValue(details[i].body, "insertList");
        EXPECT_TRUE(list.startsWith(QStringLiteral("{\"data\": ["))) << list.toStdString();
        const Json parsed = Json::parse(list.toStdString(), nullptr, false);
        QStringList out;
        if (parsed.is_object() && parsed.contains("data"))
            for (const Json& p : parsed["data"])
                out << QString::fromStdString(p.value("paramType", "") + ":" + p.value("code", ""));
        return out;
    };
    const QStringList headers { "headers:Token", "headers:TerminalSource", "headers:CurrentOrgID",
        "headers:CurrentDepartmentID", "headers:CurrentLearningStageID" };
    // The log's New reads only its time and user fields, which the servlet
    // fills itself: headers only.
    EXPECT_EQ(params(5), headers);
    const QStringList list = params(8);
    EXPECT_EQ(list.mid(list.size() - 10),
        QStringList({ "get:page", "get:rows", "get:sidx", "get:sord", "get:action" }) + headers);

    // The interface tree shows each table's folder with its five interfaces.
    for (const QString& name : { QStringLiteral("订单明细"), QStringLiteral("操作日志") }) {
        // Made under the root, so a top-level node.
        const auto found = w.TreeViewInterface->findItems(name, Qt::MatchContains);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        EXPECT_EQ(found[0]->childCount(), 5);
    }

    // A second run finds the folder and is refused every code.
    dialogs.clear();
    launch([](TFormCreateCode& d) { tickAndRun(d, { "t_log" }, true); });
    EXPECT_EQ(dialogs.texts(), QStringList(5, QStringLiteral("代码重复！")));
    EXPECT_EQ(requestsTo("InterfacesFolderNewForCreateCode").size(), 2u);
}

TEST_F(CreateCodeTest, RefusedRegistrationStepsAreReportedAndTheRunGoesOn)
{
    openDemoProject();
    service.scriptOnce(Listener::Project, "/tarnwick/InterfacesFolderNewForCreateCode",
        Reply::json(R"({"code":"999","interfaceFolderId":"-1"})"));
    launch([](TFormCreateCode& d) { tickAndRun(d, { "t_log" }, true); });
    EXPECT_EQ(dialogs.texts(), QStringList({ "建接口文件夹失败！ 操作日志" }));
    EXPECT_EQ(requestsTo("InterfacesNewCreateCode").size(), 0u);
    EXPECT_EQ(filesBelow(code(QStringLiteral("api/t_log"))).size(), 5);

    dialogs.clear();
    service.scriptOnce(
        Listener::Project, "/tarnwick/InterfacesNewCreateCode", Reply::json(R"({"code":"999"})"));
    service.scriptOnce(
        Listener::Project, "/tarnwick/InterfacesDetailNewMutiCreateCode", Reply::json(R"({"code":"999"})"));
    launch([](TFormCreateCode& d) { tickAndRun(d, { "t_log" }, true); });
    EXPECT_EQ(dialogs.texts(),
        QStringList({ "建接口失败", "接口文件夹名称有重复，建接口明细失败！请修改接口文件夹名称！" }));
    EXPECT_EQ(requestsTo("InterfacesNewCreateCode").size(), 5u);
    EXPECT_EQ(requestsTo("InterfacesDetailNewMutiCreateCode").size(), 4u);
}

TEST_F(CreateCodeTest, CodesThatAreNoFileNamesAreSkipped)
{
    openDemoProject();
    // "" and "." would write into api/ itself, one table over another; a line
    // break would make a folder and files no user can handle.
    const QStringList codes { "../x", "a/b", "a\\b", "", ".", "a\nb", "a\rb", "ok_table" };
    scriptTables(codes);
    launch([&](TFormCreateCode& d) { tickAndRun(d, codes); });
    EXPECT_EQ(dialogs.texts(),
        QStringList({ "表代码不能用作文件名：../x", "表代码不能用作文件名：a/b", "表代码不能用作文件名：a\\b",
            "表代码不能用作文件名：", "表代码不能用作文件名：.", "表代码不能用作文件名：a\nb",
            "表代码不能用作文件名：a\rb" }));
    EXPECT_EQ(filesBelow(dir.path() + QStringLiteral("/createcode")).filter(QStringLiteral("models/")).size(),
        filesBelow(dir.path() + QStringLiteral("/createcode")).size() - 5);
    EXPECT_EQ(filesBelow(code()).size(), 5);
    EXPECT_EQ(filesBelow(code()).filter(QStringLiteral("api/ok_table/")).size(), 5);
    EXPECT_EQ(requestsTo("FieldsList").size(), 1u);
}

TEST_F(CreateCodeTest, CodesThatAreNoJavaNamesAreRefusedPerTable)
{
    openDemoProject();
    // Table codes name the servlets' classes and package, field codes their
    // variables: a keyword or a leading digit would not compile.
    const QStringList codes { "class", "1abc", "New", "t-log", "badfield", "digitfield", "ok_table", "clash",
        "slashfield", "dotsfield", "breakfield", "deptclash" };
    scriptTables(codes);
    const QString project = testservice::demo::kProjectCode;
    store.setList(project, QStringLiteral("FieldsList/504"),
        Json::array({ fieldJson("id", "int", { "isrealkey" }), fieldJson("int", "int", { "isnew" }) }));
    store.setList(project, QStringLiteral("FieldsList/505"), Json::array({ fieldJson("2nd", "varchar") }));
    // In the servlets a field keeps its code's case: "Int" is a name.
    store.setList(project, QStringLiteral("FieldsList/506"),
        Json::array(
            { fieldJson("id", "int", { "isrealkey" }), fieldJson("Int", "int", { "isnew", "islist" }) }));
    // A key named like the page text that the Info and Update servlets
    // declare beside it would be declared twice.
    store.setList(project, QStringLiteral("FieldsList/507"),
        Json::array(
            { fieldJson("sHtml", "int", { "isrealkey" }), fieldJson("rows", "int", { "isnew", "islist" }) }));
    // Field codes that hold a path separator, ".." or a line break.
    store.setList(project, QStringLiteral("FieldsList/508"),
        Json::array({ fieldJson("a/b", "varchar", { "islist" }) }));
    store.setList(
        project, QStringLiteral("FieldsList/509"), Json::array({ fieldJson("..", "varchar", { "isinfo" }) }));
    store.setList(project, QStringLiteral("FieldsList/510"),
        Json::array({ fieldJson("a\nb", "varchar", { "isnew" }) }));
    // A department column makes New and List declare the current department
    // beside the fields.
    store.setList(project, QStringLiteral("FieldsList/511"),
        Json::array({ fieldJson("id", "int", { "isrealkey" }), fieldJson("DepartmentID", "int", { "isnew" }),
            fieldJson("CurrentDepartmentID", "int", { "isnew" }) }));
    launch([&](TFormCreateCode& d) { tickAndRun(d, codes); });
    EXPECT_EQ(dialogs.texts(),
        QStringList({ "表代码不能用作 Java 名称：class", "表代码不能用作 Java 名称：1abc",
            "表代码不能用作 Java 名称：New", "表代码不能用作 Java 名称：t-log",
            "字段代码不能用作 Java 名称：badfield.int", "字段代码不能用作 Java 名称：digitfield.2nd",
            "字段代码不能用作 Java 名称：clash.sHtml", "字段代码不能用作 Java 名称：slashfield.a/b",
            "字段代码不能用作 Java 名称：dotsfield...", "字段代码不能用作 Java 名称：breakfield.a\nb",
            "字段代码不能用作 Java 名称：deptclash.CurrentDepartmentID" }));
    EXPECT_EQ(filesBelow(code()), filesBelow(code()).filter(QStringLiteral("api/ok_table/")));
    EXPECT_EQ(filesBelow(code()).size(), 5);
    // Only the tables whose codes are names had their fields asked for.
    EXPECT_EQ(requestsTo("FieldsList").size(), 8u);
}

TEST_F(CreateCodeTest, FieldsTheServletsCannotTakeRefuseTheirTableByName)
{
    openDemoProject();
    const QStringList codes { "t_serial", "t_strkey", "ok_table" };
    scriptTables(codes);
    const QString project = testservice::demo::kProjectCode;
    // Checked for duplicates, but neither entered nor changed: the check
    // would bind a value the servlets never read.
    store.setList(project, QStringLiteral("FieldsList/500"),
        Json::array({ fieldJson("id", "int", { "isrealkey", "isaddone" }),
            fieldJson("title", "varchar", { "isnew", "isupdate" }),
            fieldJson("serial", "varchar", { "checkduplication" }) }));
    // A key the servlet numbers, named like the class whose valueOf numbers
    // the auto-increment column in the batch insert beside it.
    store.setList(project, QStringLiteral("FieldsList/501"),
        Json::array(
            { fieldJson("String", "int", { "isrealkey" }), fieldJson("AutoNo", "int", { "isaddone" }) }));
    // A key, a creation time and an entered code may each be checked.
    store.setList(project, QStringLiteral("FieldsList/502"),
        Json::array({ fieldJson("id", "int", { "isrealkey", "checkduplication" }),
            fieldJson("made", "datetime", { "iscreatetime", "checkduplication" }),
            fieldJson("code", "varchar", { "isnew", "checkduplication" }) }));
    launch([&](TFormCreateCode& d) { tickAndRun(d, codes); });
    EXPECT_EQ(dialogs.texts(),
        QStringList({ "校验重复的字段既不新建也不修改：t_serial.serial",
            "字段代码不能用作 Java 名称：t_strkey.String" }));
    EXPECT_EQ(filesBelow(code()), filesBelow(code()).filter(QStringLiteral("api/ok_table/")));
    EXPECT_EQ(filesBelow(code()).size(), 5);
}

TEST_F(CreateCodeTest, ARunThatWritesNothingSaysSoAndKeepsTheEarlierOutput)
{
    openDemoProject();
    // t_order (102) with a field named like the servlets' connection.
    store.setList(testservice::demo::kProjectCode, QStringLiteral("FieldsList/102"),
        Json::array({ fieldJson("id", "int", { "isrealkey", "isaddone" }),
            fieldJson("con", "varchar", { "isnew" }) }));
    // What an earlier run wrote.
    const QString earlier = code(QStringLiteral("api/t_user/T_userNew.java"));
    QDir().mkpath(QFileInfo(earlier).path());
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier run");
    }
    std::vector<int> barAtMessage;
    launch([&](TFormCreateCode& d) {
        dialogs.onCall = [&](const DialogCall&) { barAtMessage.push_back(d.ProgressBar->value()); };
        tickAndRun(d, { "t_order" });
        dialogs.onCall = nullptr;
    });
    EXPECT_EQ(dialogs.texts(),
        QStringList({ "字段代码不能用作 Java 名称：t_order.con", "没有生成任何文件，原有文件未改动。" }));
    ASSERT_EQ(barAtMessage.size(), 2u);
    EXPECT_LT(barAtMessage[1], 100) << "a run that wrote nothing does not stand finished";
    EXPECT_TRUE(shell.calls().empty());
    EXPECT_EQ(filesBelow(code()), QStringList({ "api/t_user/T_userNew.java" }));
    QFile f(earlier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier run"));
    EXPECT_TRUE(closed());
}

TEST_F(CreateCodeTest, AMissingTemplateStopsTheRunWithTheDialogOpen)
{
    openDemoProject();
    scriptCheckTemplateMissing();
    launch([](TFormCreateCode& d) {
        tickAndRun(d, { "t_plain", "t_checked" });
        EXPECT_FALSE(d.running());
        EXPECT_TRUE(d.ButtonOk->isEnabled());
        EXPECT_TRUE(d.ButtonCancel->isEnabled());
        EXPECT_TRUE(d.PageControl->isEnabled());
        EXPECT_TRUE(d.ProgressBar->isVisible());
    });
    ASSERT_EQ(dialogs.calls().size(), 1u);
    // The message names the missing template, not the copy it was to become.
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("模板文件不存在：")))
        << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[0].endsWith(QStringLiteral("models/BugNewCheck.java")))
        << dialogs.texts()[0].toStdString();
    EXPECT_FALSE(closed());
    EXPECT_TRUE(shell.calls().empty());
    // What the earlier table wrote stays; the table whose template is
    // missing gets no half-filled copies.
    EXPECT_EQ(filesBelow(code(QStringLiteral("api/t_plain"))).size(), 5);
    EXPECT_FALSE(QDir(code(QStringLiteral("api/t_checked"))).exists());
}

TEST_F(CreateCodeTest, TheInterfaceOptionAsksAndIsClosedToTheTrialAccount)
{
    TFormMain& w = openDemoProject();
    dialogs.answerNo().answerYes();
    launch([](TFormCreateCode& d) {
        EXPECT_TRUE(d.CheckBoxCreateInterface->isEnabled());
        d.CheckBoxCreateInterface->click();
        EXPECT_FALSE(d.CheckBoxCreateInterface->isChecked());
        d.CheckBoxCreateInterface->click();
        EXPECT_TRUE(d.CheckBoxCreateInterface->isChecked());
        d.ButtonCancel->click();
    });
    EXPECT_EQ(dialogs.texts(), QStringList({ "确定要生成接口吗？", "确定要生成接口吗？" }));
    EXPECT_TRUE(closed());

    w.gUserId = TFormLogin::trialAccount();
    launch([](TFormCreateCode& d) {
        EXPECT_FALSE(d.CheckBoxCreateInterface->isEnabled());
        // A failed run gives the controls back, never the trial's box.
        QFile::remove(d.gModelPath + QStringLiteral("BugNew.java"));
        tickAndRun(d, { "t_log" });
        EXPECT_TRUE(d.ButtonOk->isEnabled());
        EXPECT_FALSE(d.CheckBoxCreateInterface->isEnabled());
    });
}

} // namespace

namespace {

using namespace codegentest;

Json masterFields()
{
    return Json::array({ fieldJson("id", "int", { "isrealkey", "isaddone", "isdelete", "isinfo" }),
        fieldJson("title", "varchar", { "isnew", "isupdate", "islist" }) });
}

// A table t_m with its detail table t_mDetail in the grid, and t_ok.
void seedMasterAndDetail(testservice::Store& store)
{
    const QString project = testservice::demo::kProjectCode;
    store.setList(project, QStringLiteral("FieldsList/500"), masterFields());
    store.setList(project, QStringLiteral("FieldsList/501"),
        Json::array({ fieldJson("id", "int", { "isrealkey", "isaddone" }),
            fieldJson("t_mID", "int", { "isnew" }), fieldJson("qty", "int", { "isnew" }) }));
    store.setList(project, QStringLiteral("FieldsList/502"),
        Json::array({ fieldJson("id", "int", { "isrealkey", "isaddone", "isdelete", "isinfo" }),
            fieldJson("name", "varchar", { "isnew", "islist" }) }));
}

} // namespace

// The detail table's columns go into the main table's New and Update
// servlets: when they cannot be read, the table is not written at all.
TEST_F(CreateCodeTest, AFailedDetailReadStopsItsTableWithAMessage)
{
    openDemoProject();
    scriptTables({ "t_m", "t_mDetail", "t_ok" });
    seedMasterAndDetail(store);
    const Json master { { "code", "ok" }, { "data", masterFields() } };
    for (const hostile::Case& c : hostile::replies({ true, false })) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // The main table's own list reads; the detail table's, asked next, fails.
        service.scriptOnce(
            Listener::Project, "/tarnwick/FieldsList", Reply::json(QByteArray::fromStdString(master.dump())));
        service.scriptOnce(Listener::Project, "/tarnwick/FieldsList", c.reply);
        launch([](TFormCreateCode& d) { tickAndRun(d, { "t_m", "t_ok" }); });
        EXPECT_EQ(dialogs.texts(), QStringList({ "加载数据表失败！ t_mDetail" }));
        EXPECT_EQ(filesBelow(code()), filesBelow(code()).filter(QStringLiteral("api/t_ok/")));
        EXPECT_EQ(filesBelow(code()).size(), 5);
        EXPECT_TRUE(closed());
    }

    // Read, its columns are inserted with each detail row.
    dialogs.clear();
    launch([](TFormCreateCode& d) { tickAndRun(d, { "t_m" }); });
    EXPECT_EQ(dialogs.texts(), QStringList());
    QFile file(code(QStringLiteral("api/t_m/T_mNew.java")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(file.readAll()).contains(QStringLiteral("\"t_mID=\" + insertNewId,\"qty\" }")));
}

// The templates join the detail table by its exact code: one the run cannot
// find among its tables is never asked for under an id of none, and its main
// table is not written.
TEST_F(CreateCodeTest, ADetailTableTheRunCannotFindStopsItsTableWithAMessage)
{
    openDemoProject();
    seedMasterAndDetail(store);
    const QStringList listed { "t_m", "t_mDetail", "t_ok" };
    const struct {
        const char* name;
        QStringList opened; // the tables the grid lists
        QStringList run; // the tables the run reads
        QStringList withoutId;
        QString message;
    } cases[] = {
        { "listed in another case", { "t_m", "T_mDetail", "t_ok" }, { "t_m", "T_mDetail", "t_ok" }, {},
            QStringLiteral("找不到明细表：t_mDetail（列出的是 T_mDetail，表代码的大小写须一致）") },
        { "renamed after the dialog opened", listed, { "t_m", "t_other", "t_ok" }, {},
            QStringLiteral("找不到明细表：t_mDetail") },
        { "listed without its id", listed, listed, { "t_mDetail" },
            QStringLiteral("找不到明细表：t_mDetail") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        service.script(Listener::Project, "/tarnwick/DatabaseList", tablesReply(c.run, c.withoutId));
        service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", tablesReply(c.opened, c.withoutId));
        launch([&](TFormCreateCode& d) {
            service.clearLog();
            tickAndRun(d, { "t_m", "t_ok" });
        });
        EXPECT_EQ(dialogs.texts(), QStringList({ c.message }));
        EXPECT_EQ(filesBelow(code()), filesBelow(code()).filter(QStringLiteral("api/t_ok/")));
        EXPECT_EQ(filesBelow(code()).size(), 5);
        // Only the two tables' own lists were asked for.
        QStringList asked;
        for (const auto& r : requestsTo("FieldsList"))
            asked << formValue(r.query(), "tableid");
        EXPECT_EQ(asked, QStringList({ "500", "502" }));
        EXPECT_TRUE(closed());
    }
}

// 保存为模板 and every other control wait for the run up to the message that
// ends it, whichever generator ran and however it ended.
TEST_F(CreateCodeTest, EveryControlIsGreyedWhileTheRunGoesOnUpToTheMessageThatEndsIt)
{
    openDemoProject();
    scriptTables({ "t_nokey", "t_ok" });
    store.setList(testservice::demo::kProjectCode, QStringLiteral("FieldsList/500"),
        Json::array({ fieldJson("name", "varchar", { "isnew" }) }));
    // Each control as "1" when the user could press it, "0" when greyed.
    auto controls = [](const TFormCreateCode& d) {
        QString out;
        for (const QWidget* w : std::initializer_list<const QWidget*> {
                 d.ButtonOk, d.ButtonApplcation, d.ButtonCancel, d.CheckBoxCreateInterface, d.PageControl })
            out += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    const struct {
        const char* name;
        const char* generator; // the radio button's name
        bool dropTemplate;
        QStringList ticked;
        QStringList seen; // "%1" stands for the models folder
    } cases[] = {
        { "a servlet run that writes nothing", "RadioButtonServlet", false, { "t_nokey" },
            { "表没有真实主键字段：t_nokey 00000", "没有生成任何文件，原有文件未改动。 00000" } },
        { "a servlet run stopped by a missing template", "RadioButtonServlet", true, { "t_nokey", "t_ok" },
            { "表没有真实主键字段：t_nokey 00000", "模板文件不存在：%1BugNew.java 00000" } },
        { "a Spring Boot run", "RadioButtonSprinBoot", false, { "t_nokey", "t_ok" },
            { "表没有主键字段：t_nokey 00000" } },
        { "a Spring Cloud run", "RadioButtonSprinCloud", false, { "t_nokey", "t_ok" },
            { "表没有主键字段：t_nokey 00000" } },
    };
    pointSpringGeneratorsHere();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        QStringList seen;
        QString models;
        QString after;
        launch([&](TFormCreateCode& d) {
            models = d.gModelPath;
            auto* generator = d.findChild<QRadioButton*>(QLatin1String(c.generator));
            ASSERT_NE(generator, nullptr);
            generator->setEnabled(true);
            generator->setChecked(true);
            if (c.dropTemplate)
                QFile::remove(d.gModelPath + QStringLiteral("BugNew.java"));
            dialogs.onCall = [&](const DialogCall& call) { seen << call.text + ' ' + controls(d); };
            tickAndRun(d, c.ticked);
            dialogs.onCall = nullptr;
            after = controls(d);
        });
        EXPECT_EQ(seen, QStringList(c.seen).replaceInStrings(QStringLiteral("%1"), models));
        EXPECT_EQ(after, QStringLiteral("11111"));
        if (!closed())
            delete dialog.data();
        if (c.dropTemplate)
            QFile::copy(kModels + QStringLiteral("BugNew.java"), models + QStringLiteral("BugNew.java"));
    }
}

// The class path names the package of every source: one that is no package
// name is refused, named, before anything is asked for or written, and the
// dialog stays open to mend it.
TEST_F(CreateCodeTest, AClassPathThatIsNoPackageNameIsRefusedBeforeAnythingIsWritten)
{
    openDemoProject();
    const QString earlier = code(QStringLiteral("api/t_log/T_logNew.java"));
    QDir().mkpath(QFileInfo(earlier).path());
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier run");
    }
    const struct {
        const char* typed;
        const char* named; // as the message names it: trimmed
    } cases[] = {
        { ".my-app", ".my-app" },
        { " .a b ", ".a b" },
        { ".o\na", ".o\na" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        service.clearLog();
        launch([&](TFormCreateCode& d) {
            d.EditClassPath->clear();
            if (QString::fromUtf8(c.typed).contains(QLatin1Char('\n')))
                d.EditClassPath->setText(QString::fromUtf8(c.typed)); // pasted
            else
                QTest::keyClicks(d.EditClassPath, QString::fromUtf8(c.typed));
            // What the run asks for, after what the opening asked for.
            service.clearLog();
            tickAndRun(d, { "t_log" });
            EXPECT_FALSE(d.ProgressBar->isVisible());
            EXPECT_TRUE(d.ButtonOk->isEnabled());
        });
        EXPECT_FALSE(closed());
        EXPECT_EQ(
            dialogs.texts(), QStringList({ "类路径不能用作 Java 包名：" + QString::fromUtf8(c.named) }));
        EXPECT_TRUE(requestsTo("DatabaseList").empty());
        EXPECT_TRUE(requestsTo("FieldsList").empty());
        EXPECT_TRUE(shell.calls().empty());
        EXPECT_EQ(filesBelow(code()), QStringList({ "api/t_log/T_logNew.java" }));
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("earlier run"));
        delete dialog.data();
    }
}
