// The four imports from the parent project 基础平台, served by the second
// project server, into the demo project.
#include "DocumentDialogFixture.h"

#include "controls/ProjectTree.h"
#include "controls/UnitCheckTreeview.h"
#include "dialogs/ImportFrame.h"
#include "dialogs/ImportRows.h"
#include "testservice/DemoParentProject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using testservice::Listener;
using Json = nlohmann::ordered_json;

namespace {

// Python-style rounding is pinned here by the eighths: 1/8 is 12.5 and 5/8 is 62.5, which go down
// to the even 12 and 62, while 3/8 (37.5) and 7/8 (87.5) go up to 38 and 88. Rounding halves
// upward would give 13 and 63 instead.
TEST(ImportRows, ProgressRoundsHalvesToEven)
{
    const std::vector<std::pair<int, std::vector<int>>> cases {
        { 3, { 33, 67, 100 } },
        { 8, { 12, 25, 38, 50, 62, 75, 88, 100 } },
        { 4, { 25, 50, 75, 100 } },
    };
    for (const auto& [n, expected] : cases) {
        std::vector<int> got;
        for (int k = 1; k <= n; ++k)
            got.push_back(importrows::progressPercent(k, n));
        EXPECT_EQ(got, expected) << n;
    }
    // An empty run counts as finished, so a total of zero must give 100 without a division by it.
    EXPECT_EQ(importrows::progressPercent(0, 0), 100);
}

// The whole JSON text is compared, so key order counts as much as the values. The code loses its
// outer spaces, the datatype is trimmed and lowercased, blank length and precisions become "0",
// and flags that are blank or absent become "N". Straight quotes turn into “ and the comma in
// mutiselectcondition into ，, in the percent-encoded name as well, so the quotes are replaced
// after decoding. The id is not passed on.
TEST(ImportRows, FieldRowKeepsTheParentsCodeAndName)
{
    const Json field
        = Json::parse(R"({"id":"9","code":" dept name ","name":"%E9%83%A8%E9%97%A8%22%E5%90%8D%22",
        "datatype":" VarChar ","length":"","precisions":" ","primarykey":"Y","notnull":"",
        "defaultvalue":"a\"b","comment":"%E5%85%A8%22%E7%A7%B0%22","isrealkey":"Y",
        "mutiselectcondition":"a,b","dictionarycode":"sex","islist2":"Y"})");
    EXPECT_EQ(BatchInsertList::build({ importrows::fieldRow(field) }),
        QStringLiteral(
            R"({"data": [{"code":"dept name","name":"部门“名“","datatype":"varchar",)"
            R"("length":"0","precisions":"0","primarykey":"Y","notnull":"N","defaultvalue":"a“b",)"
            R"("comment":"全“称“","isrealkey":"Y","isaddone":"N","iscreatetime":"N","isupdatetime":"N",)"
            R"("checkduplication":"N","checkbykey":"N","isstatus":"N","ischinese":"N","isfilter":"N",)"
            R"("isorder":"N","iscreateuser":"N","isupdateuser":"N","isnew":"N","isupdate":"N",)"
            R"("isdelete":"N","islist":"N","isinfo":"N","ismutiselect":"N",)"
            R"("mutiselectcondition":"a，b","filtercondition":"","dictionarycode":"sex",)"
            R"("isnew2":"N","isupdate2":"N","islist2":"Y"}]})"));
}

// Unlike fieldRow, paramRow leaves the code's leading space alone: " page size" stays as it is,
// where " dept name " was trimmed. paramType comes first, and tableCode and isChildTable sit
// between comment and isrealkey. Keys the parent did not send, such as precisions and notnull,
// still appear with their defaults.
TEST(ImportRows, ParamRowLeadsWithItsKindAndKeepsTheCode)
{
    const Json param = Json::parse(R"({"paramType":"post","id":"4","code":" page size","value":"%22x%22",
        "name":"%E6%AF%8F%E9%A1%B5","datatype":"int","length":"","primarykey":"","comment":"c%22",
        "tableCode":"t\"1","isChildTable":"Y","dictionarycode":"d"})");
    EXPECT_EQ(BatchInsertList::build({ importrows::paramRow(param) }),
        QStringLiteral(
            R"({"data": [{"paramType":"post","code":" page size","value":"“x“","name":"每页",)"
            R"("datatype":"int","length":"0","precisions":"0","primarykey":"N","notnull":"N",)"
            R"("defaultvalue":"","comment":"c“","tableCode":"t“1","isChildTable":"Y",)"
            R"("isrealkey":"N","isaddone":"N","iscreatetime":"N","isupdatetime":"N",)"
            R"("checkduplication":"N","checkbykey":"N","isstatus":"N","ischinese":"N","isfilter":"N",)"
            R"("isorder":"N","iscreateuser":"N","isupdateuser":"N","isnew":"N","isupdate":"N",)"
            R"("isdelete":"N","islist":"N","isinfo":"N","ismutiselect":"N",)"
            R"("mutiselectcondition":"","filtercondition":"","dictionarycode":"d",)"
            R"("isnew2":"N","isupdate2":"N","islist2":"N"}]})"));
}

} // namespace

// Shared steps for the import tests: openImport starts a dialog, checkOnly picks nodes, run
// presses the button and returns once the import is over, and then forms, writes and storeList
// tell what reached the project server. The requests are kept for the whole test, so a second run
// in one test adds to what the first one sent.
class ImportTest : public DocumentCloudTest {
protected:
    // Opens the import `className` held open after its tree is loaded.
    ImportFrame& openImport(const char* className)
    {
        // The answer to the modal dialog has to be queued before launch, because the dialog comes
        // up during that call.
        modal.then(hold());
        launch(QString::fromLatin1(className));
        auto* frame = held<ImportFrame>();
        EXPECT_NE(frame, nullptr);
        return *frame;
    }

    // Returns the first node in tree order whose full label matches, such as "t_dept 部门". A
    // missing label fails the test without stopping it, and the null result makes checkOnly pass
    // over that name.
    static QTreeWidgetItem* nodeNamed(ImportFrame& f, const QString& text)
    {
        for (QTreeWidgetItem* n : f.allNodes())
            if (n->text(0) == text)
                return n;
        ADD_FAILURE() << "no node " << text.toStdString();
        return nullptr;
    }

    // Checks the named nodes alone, as a script could; the mouse would also
    // check their containers.
    static void checkOnly(ImportFrame& f, const QStringList& texts)
    {
        // Earlier checks are cleared first, so that a second call does not add to the first. The
        // order of the names has no effect on the import, which walks the tree from top to bottom.
        f.treeview->SelectAllFree();
        for (const QString& t : texts)
            if (QTreeWidgetItem* n = nodeNamed(f, t))
                f.treeview->check(n, true);
    }

    // Runs the import, recording the progress bar's values.
    std::vector<int> run(ImportFrame& f)
    {
        // QProgressBar emits valueChanged only when the value differs from the one before, so the
        // list holds the distinct steps. With three checked nodes it reads 1, 33, 67, 100: a first
        // 1 on starting, then k/3 after each node.
        std::vector<int> values;
        QObject::connect(
            f.ProgressBar, &QProgressBar::valueChanged, [&values](int v) { values.push_back(v); });
        f.ButtonOk->click();
        return values;
    }

    // The decoded forms of every request to `op` on the project server.
    std::vector<std::map<QString, QString>> forms(const char* op) const
    {
        // One map per request, in order of arrival, so at(0) is the first call to that operation.
        // A key sent twice would keep its last value.
        std::vector<std::map<QString, QString>> out;
        for (const auto& r : service.requests(Listener::Project)) {
            // The slash in front keeps an operation from matching a longer name with the same
            // ending: "TableNew" must be the whole last segment of the path.
            if (!r.path().endsWith(QByteArray("/") + op))
                continue;
            std::map<QString, QString> form;
            // QUrlQuery does not read '+' as a space, so this is done by hand, and before
            // decoding: an encoded %2B is still intact here and comes out as a real plus.
            const QUrlQuery query(QString::fromUtf8(r.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
            // Values are encoded twice on the wire. FullyDecoded takes off the form's layer and
            // Store::decode the one inside it; with one step left out, Chinese names would not
            // compare equal.
            for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
                form[key] = testservice::Store::decode(value);
            out.push_back(form);
        }
        return out;
    }

    // The project-server operations called, in order, without the lists.
    QStringList writes() const
    {
        // A request counts as a write by its POST method alone, whatever the server answered.
        // Refused creates are therefore listed too, which several tests below rely on.
        QStringList ops;
        for (const auto& r : service.requests(Listener::Project))
            if (r.method == "POST")
                ops << QString::fromUtf8(r.path().mid(r.path().lastIndexOf('/') + 1));
        return ops;
    }

    // The demo project's list `path` as the store keeps it.
    Json storeList(const QString& path)
    {
        // A list the store has never filled reads as an empty array. The result is a copy, so
        // later requests do not change it.
        const auto* p = store.project(testservice::demo::kProjectCode);
        const auto it = p->lists.find(path);
        return it == p->lists.end() ? Json::array() : it->second;
    }
};

TEST_F(ImportTest, TreeComesFromTheParentsOwnServer)
{
    TFormMain& w = open();
    ImportFrame& f = openImport("TFormImportDatabase");
    EXPECT_EQ(f.windowTitle(), "导入数据库");
    ASSERT_EQ(f.ComboBoxParentProject->count(), 1);
    EXPECT_EQ(f.ComboBoxParentProject->itemText(0), testservice::demo::kBaseName);
    EXPECT_EQ(f.strListParentProjectId, QStringList { testservice::demo::kBaseCode });
    // Opening the dialog also leaves the address of the parent's server in the main form.
    EXPECT_EQ(w.gTarnwickImportServer, service.baseAddress(Listener::Import));
    EXPECT_FALSE(f.ProgressBar->isVisible());
    // Each node is written as label/image/data, the data being the parent's id for it. One
    // comparison thus covers order, icons and ids, and a database is seen to come just before its
    // own tables.
    QStringList shown;
    for (QTreeWidgetItem* n : f.allNodes())
        shown << QStringLiteral("%1/%2/%3")
                     .arg(n->text(0))
                     .arg(TProjectTree::nodeImage(n))
                     .arg(TProjectTree::nodeData(n));
    EXPECT_EQ(shown,
        QStringList({ "基础库/0/5001", "t_dept 部门/6/5101", "t_user 平台用户/1/5102", "t_empty 空表/1/5103",
            "业务库/0/5002", "t_region 地区/1/5104" }));
    // The project server answers a DatabaseList as well, so the right tree alone would not show
    // where it came from. The request must be found on the Import listener.
    bool fromImport = false;
    for (const auto& r : service.requests(Listener::Import))
        fromImport = fromImport || r.target.startsWith("/tarnwick/DatabaseList?");
    EXPECT_TRUE(fromImport);

    // The first click checks databases and tables alike, the second clears them all again.
    f.CheckBoxSelectAll->click();
    for (QTreeWidgetItem* n : f.allNodes())
        EXPECT_TRUE(f.treeview->IsChecked(n));
    f.CheckBoxSelectAll->click();
    for (QTreeWidgetItem* n : f.allNodes())
        EXPECT_FALSE(f.treeview->IsChecked(n));
}

// With no node checked there is no step between the opening 1 and the closing 100, in line with
// progressPercent(0, 0). The dialog still closes and the main tree is still read again.
TEST_F(ImportTest, NothingCheckedCreatesNothingAndCloses)
{
    TFormMain& w = open();
    w.selectPage(1);
    ImportFrame& f = openImport("TFormImportDatabase");
    // Taken after the dialog has opened, so that only reads caused by the run itself are counted.
    const int listsBefore = hits("/tarnwick/DatabaseList");
    EXPECT_EQ(run(f), std::vector<int>({ 1, 100 }));
    EXPECT_TRUE(closed());
    EXPECT_EQ(writes(), QStringList());
    EXPECT_EQ(hits("/tarnwick/DatabaseList"), listsBefore + 1); // the main tree reloaded
}

// The parent list is answered with code ok but no data key at all. That has to be read as no
// parents: nothing to choose, an empty tree, and a button that still runs through and closes the
// dialog.
TEST_F(ImportTest, NoParentsGiveAnEmptyDialogThatStillCloses)
{
    open();
    service.script(
        Listener::Manage, "/qzmanage/ProjectParentList2", testservice::Reply::json(R"({"code":"ok"})"));
    ImportFrame& f = openImport("TFormImportRequirement");
    EXPECT_EQ(f.ComboBoxParentProject->count(), 0);
    EXPECT_EQ(f.treeview->topLevelItemCount(), 0);
    EXPECT_EQ(run(f), std::vector<int>({ 1, 100 }));
    EXPECT_TRUE(closed());
}

// Three nodes are checked, so each is a third of the progress. The database is created first
// because its tables need the new id. Each table then takes two writes, TableNew and
// FieldsNewMuti, and t_user, left unchecked under the same database, must not appear.
TEST_F(ImportTest, DatabaseRunCreatesTablesWithTheirFieldsInTheNewDatabase)
{
    TFormMain& w = open();
    w.selectPage(1);
    ImportFrame& f = openImport("TFormImportDatabase");
    checkOnly(f, { "基础库", "t_dept 部门", "t_empty 空表" });
    EXPECT_EQ(run(f), std::vector<int>({ 1, 33, 67, 100 }));
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(
        writes(), QStringList({ "DatabaseNew", "TableNew", "FieldsNewMuti", "TableNew", "FieldsNewMuti" }));
    const auto db = forms("DatabaseNew").at(0);
    EXPECT_EQ(db.at("databasename"), "基础库");
    EXPECT_EQ(db.at("databasecode"), "");
    const auto tables = forms("TableNew");
    // Only one database was created in this run, so newDatabaseId still holds the id that both
    // tables were given.
    EXPECT_EQ(tables.at(0).at("databaseid"), QString::number(w.newDatabaseId));
    EXPECT_EQ(tables.at(0).at("tablecode"), "t_dept");
    EXPECT_EQ(tables.at(0).at("tablename"), "部门");
    const auto fields = forms("FieldsNewMuti");
    EXPECT_TRUE(fields.at(0).at("insertList").contains(R"("code":"dept name","name":"部门“名称“")"));
    // A table without fields still sends its FieldsNewMuti, with an empty data array.
    EXPECT_EQ(fields.at(1).at("insertList"), R"({"data": []})");
    // The main tree shows what came in.
    QStringList shown;
    for (QTreeWidgetItem* n : w.TreeViewDb->allNodes())
        shown << n->text(0);
    EXPECT_TRUE(shown.contains("基础库"));
}

// newDatabaseId survives from one create to the next, so a table must not simply take what it
// holds. A table is written only if its own database node was created in the same run; otherwise
// it is passed over without a message.
TEST_F(ImportTest, TablesGoOnlyIntoTheDatabaseThisRunCreatedForTheirNode)
{
    TFormMain& w = open();
    ImportFrame& f = openImport("TFormImportDatabase");
    w.newDatabaseId = 11; // left by an earlier create
    // A table under an unchecked database, a database that exists already
    // ("211") with its table, and a database created before both.
    checkOnly(f, { "t_dept 部门", "业务库", "t_region 地区" });
    run(f);
    // t_dept has no created database because its node was not checked, and t_region has none
    // because 业务库 was refused as a duplicate. The only write is that refused DatabaseNew, and the
    // old 11 is used for neither table.
    EXPECT_EQ(dialogs.texts(), QStringList({ "业务库: 数据库名称重复！" }));
    EXPECT_EQ(writes(), QStringList({ "DatabaseNew" }));

    ImportFrame& again = openImport("TFormImportDatabase");
    // Now 基础库 is created just before 业务库 is refused. t_region must not slip into 基础库, whose id is
    // the latest one at that point.
    checkOnly(again, { "基础库", "业务库", "t_region 地区" });
    dialogs.clear();
    run(again);
    EXPECT_EQ(dialogs.texts(), QStringList({ "业务库: 数据库名称重复！" }));
    // This counts the requests of both runs, so neither of them created a table.
    EXPECT_EQ(forms("TableNew").size(), 0u);
}

// Three tables fail in three ways, and each failure leaves the run going on to the next table.
// Messages come in tree order, t_dept before t_user, although checkOnly names them the other way
// round.
TEST_F(ImportTest, TableReplies)
{
    open();
    ImportFrame& f = openImport("TFormImportDatabase");
    checkOnly(f, { "基础库", "t_user 平台用户", "t_dept 部门", "t_empty 空表" });
    // t_dept's fields cannot be read; t_empty's table values cannot.
    service.scriptOnce(
        Listener::Import, "/tarnwick/FieldsList", testservice::Reply::json(R"({"code":"999"})"));
    service.script(
        Listener::Project, "/tarnwick/FieldsNewMuti", testservice::Reply::json(R"({"code":"999"})"));
    run(f);
    // t_dept takes the one scripted FieldsList failure, so its table is created but no fields are
    // sent. t_user is refused as a duplicate and gets no fields either. t_empty reads its empty
    // list normally and then has its FieldsNewMuti refused, which gives the last message.
    EXPECT_EQ(
        dialogs.texts(), QStringList({ "建字段失败", "表：平台用户, t_user代码重复！", "读写数据库错误！" }));
    EXPECT_EQ(forms("TableNew").size(), 3u);
    EXPECT_EQ(forms("FieldsNewMuti").size(), 1u); // t_empty's, refused
    EXPECT_EQ(forms("FieldsNewMuti").at(0).at("insertList"), R"({"data": []})");
}

// Both tables fail on their detail read, because script, unlike scriptOnce, keeps answering the
// same way. Each must report its own failure and send no TableNew; filling the form from details
// read earlier would create a table under the wrong name.
TEST_F(ImportTest, DetailReadFailureCreatesNothingFromAnotherItem)
{
    open();
    ImportFrame& f = openImport("TFormImportDatabase");
    checkOnly(f, { "基础库", "t_dept 部门", "t_empty 空表" });
    // The parent's server goes down after the tree was read.
    testservice::Reply down;
    down.closeWithoutReply = true;
    service.script(Listener::Import, "/tarnwick/TableList", down);
    run(f);
    EXPECT_EQ(dialogs.texts(), QStringList({ "建表失败", "建表失败" }));
    EXPECT_EQ(writes(), QStringList({ "DatabaseNew" }));
}

TEST_F(ImportTest, CancelDuringARunClosesAfterIt)
{
    open();
    ImportFrame& f = openImport("TFormImportDatabase");
    checkOnly(f, { "基础库", "t_dept 部门", "t_empty 空表" });
    bool cancelledWhileRunning = false;
    // The zero timer cannot fire before the event loop turns, and run() starts the import straight
    // away, so the lambda is called from inside the import while it waits for a reply. It notes
    // that the tree, the parent list and the select-all box are locked, then tries both ways out,
    // the button and reject().
    QTimer::singleShot(0, &f, [&f, &cancelledWhileRunning] {
        cancelledWhileRunning = f.running() && !f.treeview->isEnabled()
            && !f.ComboBoxParentProject->isEnabled() && !f.CheckBoxSelectAll->isEnabled();
        f.ButtonCancel->click();
        f.reject();
    });
    run(f);
    // Guards the rest of the test: had the timer fired outside the run, the cancel would have
    // proved nothing.
    EXPECT_TRUE(cancelledWhileRunning);
    EXPECT_EQ(forms("TableNew").size(), 2u); // the run went on to its end
    EXPECT_TRUE(closed());
}

TEST_F(ImportTest, DictionaryRun)
{
    TFormMain& w = open();
    w.selectPage(3);
    ImportFrame& f = openImport("TFormImportDictionary");
    EXPECT_EQ(f.windowTitle(), "导入字典");
    QStringList shown;
    for (QTreeWidgetItem* n : f.allNodes())
        shown << QStringLiteral("%1/%2").arg(n->text(0)).arg(TProjectTree::nodeImage(n));
    EXPECT_EQ(shown,
        QStringList({ "字典/0", "sex 性别/3", "paytype 支付 方式/8", "动态字典/0", "deptlist 部门列表/3",
            "emptydyn 空动态/3" }));
    // All six nodes count towards the progress, the two containers included: 1/6 gives 17, 2/6
    // gives 33 and so on. The containers send nothing, so there are only four DataDictionaryNew
    // calls.
    f.CheckBoxSelectAll->click();
    EXPECT_EQ(run(f), std::vector<int>({ 1, 17, 33, 50, 67, 83, 100 }));
    EXPECT_EQ(dialogs.texts(), QStringList({ "sex, 性别: 代码重复！" }));
    // sex is refused and gets no values. paytype sends its values as one list, deptlist sends a
    // table definition through a different operation, and emptydyn, having no definition, stops
    // after its create.
    EXPECT_EQ(writes(),
        QStringList({ "DataDictionaryNew", "DataDictionaryNew", "DataDictionaryValueNewMuti",
            "DataDictionaryNew", "DataDictionaryValueNewOther", "DataDictionaryNew" }));
    // The refused sex is entry 0, so paytype is entry 1, deptlist 2 and emptydyn 3. Type "0" goes
    // with a list of values and "1" with a definition read from a table.
    const auto created = forms("DataDictionaryNew");
    EXPECT_EQ(created.at(1).at("name"), "支付 方式");
    EXPECT_EQ(created.at(1).at("type"), "0");
    EXPECT_EQ(created.at(2).at("type"), "1");
    EXPECT_EQ(created.at(3).at("code"), "emptydyn");
    EXPECT_EQ(forms("DataDictionaryValueNewMuti").at(0).at("insertList"),
        R"({"data": [{"code":"wx","name":"微信","descs":"扫码“支付“"},{"code":"ali","name":"支付宝","descs":""}]})");
    const auto definition = forms("DataDictionaryValueNewOther").at(0);
    EXPECT_EQ(definition.at("tablecode"), "t_dept");
    EXPECT_EQ(definition.at("tableid"), "5101");
    EXPECT_EQ(definition.at("tablewhere"), "state = 1");
    EXPECT_EQ(definition.at("descs"), "启用的部门");
    QStringList tree;
    for (QTreeWidgetItem* n : w.TreeViewDictionary->allNodes())
        tree << n->text(0);
    EXPECT_TRUE(tree.contains("支付 方式") || tree.contains("paytype 支付 方式"))
        << tree.join(",").toStdString();
}

// Plain and dynamic dictionaries read their values from different operations, so both are made to
// fail. The two dictionaries are still created, but no value request follows: values left over
// from an earlier read must not be sent under a new dictionary.
TEST_F(ImportTest, DictionaryValuesNeverComeFromAnotherDictionary)
{
    open();
    ImportFrame& f = openImport("TFormImportDictionary");
    checkOnly(f, { "paytype 支付 方式", "deptlist 部门列表" });
    service.script(
        Listener::Import, "/tarnwick/DataDictionaryValueList", testservice::Reply::json(R"({"code":"9"})"));
    service.script(Listener::Import, "/tarnwick/DataDictionaryValueListOther",
        testservice::Reply::json(R"({"code":"9"})"));
    run(f);
    EXPECT_EQ(writes(), QStringList({ "DataDictionaryNew", "DataDictionaryNew" }));
    EXPECT_EQ(dialogs.texts(), QStringList({ "建字典失败", "deptlist, 部门列表: 建字典值失败" }));
}

TEST_F(ImportTest, InterfaceRunNestsTwoFolderLevels)
{
    TFormMain& w = open();
    w.selectPage(2);
    ImportFrame& f = openImport("TFormImportInterface");
    EXPECT_EQ(f.windowTitle(), "导入接口");
    QStringList shown;
    for (QTreeWidgetItem* n : f.allNodes())
        shown << QStringLiteral("%1/%2/%3")
                     .arg(n->text(0))
                     .arg(TProjectTree::nodeImage(n))
                     .arg(TProjectTree::nodeLevel(n));
    // The last number is the depth: 文件 is a folder inside 公共, so upload lies at level 2.
    EXPECT_EQ(shown,
        QStringList({ "用户/0/0", "userInfo 用户信息/2/1", "公共/0/0", "dictList 字典列表/7/1", "文件/0/1",
            "upload 上传/2/2" }));
    checkOnly(f, { "公共", "dictList 字典列表", "文件", "upload 上传" });
    EXPECT_EQ(run(f), std::vector<int>({ 1, 25, 50, 75, 100 }));
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(writes(),
        QStringList({ "InterfacesFolderNew", "InterfacesNew", "InterfacesDetailNewMutiAll",
            "InterfacesFolderNew", "InterfacesNew", "InterfacesDetailNewMutiAll" }));
    const auto folders = forms("InterfacesFolderNew");
    const auto items = forms("InterfacesNew");
    const auto params = forms("InterfacesDetailNewMutiAll");
    // A top folder is sent with parent "0". 文件 must carry the new id of 公共 instead, so the outer
    // folder has to be created first.
    EXPECT_EQ(folders.at(0).at("pareantid"), "0");
    EXPECT_EQ(folders.at(0).at("foldername"), "公共");
    EXPECT_EQ(folders.at(1).at("foldername"), "文件");
    EXPECT_NE(folders.at(1).at("pareantid"), "0");
    EXPECT_EQ(items.at(0).at("interfacecode"), "dictList");
    EXPECT_EQ(items.at(0).at("interfacename"), "字典列表");
    EXPECT_EQ(items.at(0).at("descs"), "按代码取字典");
    EXPECT_EQ(items.at(0).at("interfactype"), "GET");
    EXPECT_EQ(items.at(0).at("path"), "dict/");
    EXPECT_EQ(items.at(0).at("modelName"), "base");
    // newFolderId holds the last folder created, which is 文件. The second interface belongs there,
    // while the first keeps the id of 公共.
    EXPECT_EQ(items.at(1).at("folderid"), QString::number(w.newFolderId));
    EXPECT_NE(items.at(0).at("folderid"), items.at(1).at("folderid"));
    // The get parameters come before the post ones in a single list, and each row says which kind
    // it is. An interface without parameters, as upload is, still sends an empty list.
    const QString list = params.at(0).at("insertList");
    EXPECT_TRUE(
        list.startsWith(R"({"data": [{"paramType":"get","code":"code","value":"sex","name":"字典代码",)"));
    EXPECT_TRUE(list.contains(R"({"paramType":"post","code":"page size","value":"","name":"每页“条数“",)"));
    EXPECT_EQ(params.at(1).at("insertList"), R"({"data": []})");
    QStringList tree;
    for (QTreeWidgetItem* n : w.TreeViewInterface->allNodes())
        tree << n->text(0);
    EXPECT_TRUE(tree.contains("文件")) << tree.join(",").toStdString();
}

// The folder 用户 is refused, so userInfo is passed over without a message or a read. That leaves
// the single InterfacesList failure for dictList. Had userInfo been read, it would have used up
// that reply and dictList would have been created.
TEST_F(ImportTest, InterfaceReplies)
{
    open();
    ImportFrame& f = openImport("TFormImportInterface");
    checkOnly(f, { "用户", "userInfo 用户信息", "公共", "dictList 字典列表" });
    service.script(
        Listener::Import, "/tarnwick/InterfacesDetailListAll", testservice::Reply::json(R"({"code":"9"})"));
    service.scriptOnce(
        Listener::Import, "/tarnwick/InterfacesList", testservice::Reply::json(R"({"code":"9"})"));
    run(f);
    EXPECT_EQ(dialogs.texts(), QStringList({ "用户: 名称重复！", "dictList 字典列表: 建接口失败" }));
    EXPECT_EQ(writes(), QStringList({ "InterfacesFolderNew", "InterfacesFolderNew" }));
}

// Nine nested folders, 层级0 to 层级8, are imported. The first seven, up to 层级6, keep their nesting;
// whatever lies deeper, folders and documents alike, is put directly into 层级6.
TEST_F(ImportTest, RequirementsKeepSevenLevelsAndGatherTheRestInTheSeventh)
{
    TFormMain& w = open();
    ImportFrame& f = openImport("TFormImportRequirement");
    EXPECT_EQ(f.windowTitle(), "导入需求");
    QStringList chain;
    for (int level = 0; level < 9; ++level)
        chain << QStringLiteral("层级%1").arg(level);
    checkOnly(f, chain + QStringList { "深层说明", "最深文档" });
    run(f);
    EXPECT_EQ(dialogs.texts(), QStringList());
    const auto folders = forms("RequirementFolderNew");
    ASSERT_EQ(folders.size(), 9u);
    // The store hands out ids in order: folder k got the k-th new id.
    const Json created = storeList("RequirementFolderList");
    std::map<QString, QString> idByName, parentByName;
    for (const Json& folder : created) {
        const QString name
            = testservice::Store::decode(testservice::Store::member(folder, "requirementfoldername"));
        idByName[name] = testservice::Store::member(folder, "requirementfolderid");
        parentByName[name] = testservice::Store::member(folder, "pareantid");
    }
    EXPECT_EQ(parentByName["层级0"], "0");
    // 层级7 still looks nested, since its parent is 层级6 either way. 层级8 shows the limit: its parent
    // is 层级6 and not 层级7.
    for (int level = 1; level <= 7; ++level)
        EXPECT_EQ(parentByName[chain[level]], idByName[chain[level - 1]]) << level;
    EXPECT_EQ(parentByName["层级8"], idByName["层级6"]);
    const auto documents = forms("RequirementNew");
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents.at(0).at("requirementfolderid"), idByName["层级6"]);
    EXPECT_EQ(documents.at(1).at("requirementfolderid"), idByName["层级6"]);
    // A document without stored content is created with empty code and content, and nothing is
    // copied for it.
    EXPECT_EQ(documents.at(1).at("requirementname"), "最深文档");
    EXPECT_EQ(documents.at(1).at("requirementcode"), "");
    EXPECT_EQ(documents.at(1).at("content"), "");
    (void)w;
}

// A document is created first and its content copied afterwards, so both documents give a
// RequirementNew but only the one whose object can be read gives an update. The lost object brings
// two messages, one for the download and one for the save.
TEST_F(ImportTest, RequirementContentIsCopiedToANewObject)
{
    TFormMain& w = open();
    w.selectPage(0);
    ImportFrame& f = openImport("TFormImportRequirement");
    checkOnly(f, { "层级0", "层级1", "平台概述", "失效文档" });
    run(f);
    const QString lost = testservice::demo::lostParentObject();
    EXPECT_EQ(dialogs.texts(), QStringList({ "下载文件出错：" + lost, "保存失败！" }));
    EXPECT_EQ(forms("RequirementNew").size(), 2u);
    const auto updates = forms("RequirementUpdateContent");
    ASSERT_EQ(updates.size(), 1u);
    const QString copied = updates.at(0).at("content");
    const auto& original = testservice::demo::parentObjects().at(0);
    // The copy gets its own name under the demo project's prefix, and the parent's object stays in
    // place with its bytes, so the two documents do not share storage.
    EXPECT_NE(copied, original.name);
    EXPECT_TRUE(copied.startsWith(testservice::demo::kProjectCode + "/")) << copied.toStdString();
    EXPECT_EQ(cloud.object(copied).value_or("none"), original.bytes);
    EXPECT_EQ(cloud.object(original.name).value_or("none"), original.bytes);
    QString createdId;
    // The new id is not part of the RequirementNew form, so it is looked up in the store by name,
    // to check that the content went to the document just created.
    for (const Json& folder : storeList("RequirementFolderList"))
        for (const Json& r : folder.value("requirements", Json::array()))
            if (testservice::Store::decode(testservice::Store::member(r, "requirementname")) == "平台概述")
                createdId = testservice::Store::member(r, "requirementid");
    EXPECT_EQ(updates.at(0).at("requirementid"), createdId);
    QStringList tree;
    for (QTreeWidgetItem* n : w.TreeViewRequirement->allNodes())
        tree << n->text(0);
    EXPECT_TRUE(tree.contains("平台概述")) << tree.join(",").toStdString();
}

// The copy of a document takes fresh storage credentials when the store has
// forgotten the kept ones, and stores the same bytes without a word.
TEST_F(ImportTest, RequirementContentIsCopiedAfterTheStoreForgotTheCredentials)
{
    TFormMain& w = open();
    w.selectPage(0);
    // A document shown: the program holds credentials from here on.
    TProjectTree* tree = w.TreeViewRequirement;
    tree->expandAll();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->labelRect(node(tree, 601)).center());
    ASSERT_FALSE(w.RichViewEditRequirement->toPlainText().isEmpty());
    // From here the program's credentials are refused by the store. Clearing the log afterwards
    // leaves only the import's own requests to be counted below.
    cloud.revokeCredentials();
    cloud.clearLog();
    ImportFrame& f = openImport("TFormImportRequirement");
    checkOnly(f, { "层级0", "层级1", "平台概述" });
    run(f);
    EXPECT_EQ(dialogs.texts(), QStringList());
    const auto updates = forms("RequirementUpdateContent");
    ASSERT_EQ(updates.size(), 1u);
    const auto& original = testservice::demo::parentObjects().at(0);
    EXPECT_EQ(cloud.object(updates.at(0).at("content")).value_or("none"), original.bytes);
    QList<QByteArray> methods;
    for (const auto& r : cloud.requests(testservice::CloudListener::Store))
        methods << r.method;
    // The first GET is refused, the second succeeds with new credentials, and the PUT uses those
    // same ones, hence a single token request.
    EXPECT_EQ(methods, QList<QByteArray>({ "GET", "GET", "PUT" }));
    EXPECT_EQ(cloud.requests(testservice::CloudListener::Token).size(), 1u);
}

// Folders hang together only by id and pareantid, starting at "0", and the lists here break that:
// repeated ids, a folder that is its own parent, a missing parent, and entries that are no
// objects. Building must come to an end and show each reachable folder once.
TEST_F(ImportTest, MalformedFolderListsBuildEachFolderOnce)
{
    open();
    service.script(
        Listener::Import, "/tarnwick/RequirementFolderList", testservice::Reply::json(R"({"code":"ok","data":[
        {"requirementfolderid":"1","pareantid":"0","requirementfoldername":"A",
         "requirements":[{"requirementid":"x","requirementname":"doc"},7]},
        {"requirementfolderid":"1","pareantid":"0","requirementfoldername":"A2"},
        {"requirementfolderid":"2","pareantid":"1","requirementfoldername":"B","requirements":"none"},
        {"requirementfolderid":"3","pareantid":"3","requirementfoldername":"self"},
        {"requirementfolderid":"4","pareantid":"777","requirementfoldername":"orphan"},
        {"requirementfolderid":"abc","pareantid":"2","requirementfoldername":"C"},
        5, null, {"pareantid":"1"}]})"));
    ImportFrame& f = openImport("TFormImportRequirement");
    QStringList shown;
    for (QTreeWidgetItem* n : f.allNodes())
        shown << n->text(0);
    // A and A2 share id 1, so B, whose parent is 1, could be attached under both. C keeps its
    // place although its id is "abc", for a folder's id need not be a number here.
    for (const char* once : { "A", "A2", "B", "C" })
        EXPECT_EQ(shown.count(once), 1) << once;
    EXPECT_FALSE(shown.contains("self"));
    EXPECT_FALSE(shown.contains("orphan"));
    // A document whose id is no number would be read as document 0.
    EXPECT_FALSE(shown.contains("doc"));
    EXPECT_EQ(shown.size(), 5) << shown.join(",").toStdString(); // and the nameless folder

    // loop has the same id as its parent top, so following the ids blindly would never end. The
    // interface with id "q" is dropped just as the document with id "x" was.
    service.script(
        Listener::Import, "/tarnwick/InterfacesFolderList", testservice::Reply::json(R"({"code":"ok","data":[
        {"folderid":"1","pareantid":"0","foldername":"top","interfaces":[{"interfaceid":"q","interfacecode":"c"}]},
        {"folderid":"1","pareantid":"1","foldername":"loop"},
        {"folderid":"2","pareantid":"9","foldername":"orphan"}, "x"]})"));
    ImportFrame& g = openImport("TFormImportInterface");
    shown.clear();
    for (QTreeWidgetItem* n : g.allNodes())
        shown << n->text(0);
    EXPECT_EQ(shown, QStringList({ "top", "loop" }));
}

// In a Qt dialog, Enter pressed in a child widget can click the default or an auto-default button.
// An import must not start that way, so ButtonOk has both properties off. Return and the keypad's
// Enter are different keys and are tried separately.
TEST_F(ImportTest, EnterInTheTreeOrTheListDoesNotImport)
{
    open();
    ImportFrame& f = openImport("TFormImportDatabase");
    checkOnly(f, { "基础库", "t_dept 部门" });
    // isVisible() is false for every child of a hidden window, so the progress bar check below
    // needs the dialog shown.
    f.show();
    for (QWidget* w : { static_cast<QWidget*>(f.treeview), static_cast<QWidget*>(f.ComboBoxParentProject) }) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Enter);
        EXPECT_FALSE(closed());
        EXPECT_FALSE(f.ProgressBar->isVisible());
        EXPECT_EQ(writes(), QStringList());
    }
    EXPECT_FALSE(f.ButtonOk->isDefault());
    EXPECT_FALSE(f.ButtonOk->autoDefault());
    // The button itself still runs it.
    f.ButtonOk->click();
    EXPECT_EQ(writes(), QStringList({ "DatabaseNew", "TableNew", "FieldsNewMuti" }));
}

// There is one parent project, so setting the index to 0 again would signal nothing; activated is
// emitted by hand, as when a user picks the same entry. The new nodes start unchecked and the box
// must follow, or its next click would clear instead of select.
TEST_F(ImportTest, SelectAllFollowsTheRebuiltTree)
{
    open();
    ImportFrame& f = openImport("TFormImportDatabase");
    f.CheckBoxSelectAll->click();
    ASSERT_TRUE(f.CheckBoxSelectAll->isChecked());
    // The user picks the parent project again: the tree is read anew.
    emit f.ComboBoxParentProject->activated(0);
    // Without nodes the loop below would pass without testing anything.
    ASSERT_GT(f.allNodes().size(), 0);
    for (QTreeWidgetItem* n : f.allNodes())
        EXPECT_FALSE(f.treeview->IsChecked(n));
    EXPECT_FALSE(f.CheckBoxSelectAll->isChecked());
}

// Both ids are too large for a signed 32-bit int, whose limit is 2147483647, and 6000000001 does
// not fit an unsigned one either. QString::toInt gives 0 for such text, which is why tableid=0 is
// looked for in every read.
TEST_F(ImportTest, ATenDigitIdReachesTheDetailReadWhole)
{
    open();
    service.script(
        Listener::Import, "/tarnwick/DatabaseList", testservice::Reply::json(R"({"code":"ok","data":[
        {"databaseid":"6000000001","databasename":"big","tables":[
          {"tableid":"4000000001","tablecode":"t_big","tablename":"big","base":"0"}]}]})"));
    ImportFrame& f = openImport("TFormImportDatabase");
    checkOnly(f, { "big", "t_big big" });
    run(f);
    QStringList tableReads;
    // Target and body are joined so that the id is found whether it was sent in the query or in
    // the body.
    for (const auto& r : service.requests(Listener::Import))
        if (r.path().endsWith("/TableList") || r.path().endsWith("/FieldsList"))
            tableReads << QString::fromUtf8(r.target + r.body);
    ASSERT_FALSE(tableReads.isEmpty());
    EXPECT_TRUE(tableReads[0].contains("tableid=4000000001")) << tableReads[0].toStdString();
    for (const QString& read : tableReads)
        EXPECT_FALSE(read.contains("tableid=0")) << read.toStdString();
}

// Three tables have no usable id: a word, none at all and a fraction. They are left out when the
// tree is built, so selecting everything cannot reach them, while their neighbour 62 stays.
TEST_F(ImportTest, AnItemWithoutAWholeIdIsLeftOutNeverReadAsItemZero)
{
    open();
    service.script(
        Listener::Import, "/tarnwick/DatabaseList", testservice::Reply::json(R"({"code":"ok","data":[
        {"databaseid":"61","databasename":"odd","tables":[
          {"tableid":"t9","tablecode":"t_word","tablename":"word","base":"0"},
          {"tablecode":"t_none","tablename":"none","base":"0"},
          {"tableid":"7.5","tablecode":"t_frac","tablename":"frac","base":"0"},
          {"tableid":"62","tablecode":"t_ok","tablename":"ok","base":"0"}]}]})"));
    ImportFrame& f = openImport("TFormImportDatabase");
    QStringList shown;
    for (QTreeWidgetItem* n : f.allNodes())
        shown << n->text(0);
    EXPECT_EQ(shown, QStringList({ "odd", "t_ok ok" }));

    // The user ticks 全选 and imports.
    f.CheckBoxSelectAll->click();
    run(f);
    QStringList tableReads;
    for (const auto& r : service.requests(Listener::Import))
        if (r.path().endsWith("/TableList") || r.path().endsWith("/FieldsList"))
            tableReads << QString::fromUtf8(r.target + r.body);
    ASSERT_FALSE(tableReads.isEmpty());
    // Every detail read must be for table 62; one for any other id would mean that a dropped table
    // had still been read.
    for (const QString& read : tableReads)
        EXPECT_TRUE(read.contains("tableid=62")) << read.toStdString();
}
