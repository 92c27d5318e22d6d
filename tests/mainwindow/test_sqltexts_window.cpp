// The database script and the clipboard texts of the main window against the
// test service's demo project: the script file and its naming, the overwrite
// question, failures that leave a file untouched, and every copy command of
// the grid, description and tree menus.
#include "MainWindowFixture.h"
#include "ScriptLines.h"
#include "controls/ProjectTree.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTextEdit>

namespace {

using testservice::Listener;
using testservice::Reply;
namespace demo = testservice::demo;

QString clipboard()
{
    return QApplication::clipboard()->text();
}

// An unreadable or absent file gives the marker text "<missing>" instead of empty bytes, so a
// comparison can tell a file that was never written from one written empty.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces whatever the file held; the bytes are on disk once the function returns, because the
// QFile closes as it goes out of scope. A failed ASSERT leaves only this helper, so the calling
// test would carry on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The script expected for the demo database plus the extra table t_draft. All drops come first and
// the creates follow in the same table order. t_draft has no fields, so its create statement is an
// empty pair of brackets with no primary key line.
QByteArray demoScript()
{
    const QStringList lines {
        "drop table if exists t_user;",
        "",
        "drop table if exists t_order;",
        "",
        "drop table if exists t_order_item;",
        "",
        "drop table if exists t_draft;",
        "",
        kScriptBanner,
        "/* Table: t_user用户   */",
        kScriptBanner,
        "create table t_user",
        "(",
        "   id bigint not null,",
        "   user_name varchar(32) not null,",
        "   sex varchar(2),",
        "   dept_id int,",
        "   primary key (id)",
        ");",
        "",
        kScriptBanner,
        "/* Table: t_order订单   */",
        kScriptBanner,
        "create table t_order",
        "(",
        "   id bigint not null,",
        "   user_id bigint not null,",
        "   state int not null,",
        "   primary key (id)",
        ");",
        "",
        kScriptBanner,
        "/* Table: t_order_item订单明细   */",
        kScriptBanner,
        "create table t_order_item",
        "(",
        "   id bigint not null auto_increment,",
        "   flowstatus int,",
        "   orgid varchar(32) default '1',",
        "   user_id bigint not null,",
        "   state int,",
        "   unit int,",
        "   quantity int not null,",
        "   price decimal(10,2) not null,",
        "   ship_time datetime,",
        "   create_time datetime,",
        "   deliver_date date,",
        "   goods_name varchar(100),",
        "   sku varchar(32),",
        "   stock int,",
        "   amount decimal(12,2),",
        "   remark text,",
        "   create_user varchar(32),",
        "   IsValid int default 1,",
        "   ordernumber int,",
        "   primary key (id)",
        ");",
        "",
        kScriptBanner,
        "/* Table: t_draft草稿   */",
        kScriptBanner,
        "create table t_draft",
        "(",
        ");",
        "",
    };
    return scriptBytes(lines);
}

// The tests share one pattern: queue the answers for the dialogs, run a command, then compare the
// recorded dialogs, the file or the clipboard. Answers must be queued beforehand because the
// dialogs come up while the command is still running.
class SqlTextsTest : public MainWindowTest {
protected:
    // Runs the three load steps by hand after opening the project, so that the database, interface
    // and dictionary trees have nodes before a test selects in them.
    TFormMain& openDemo()
    {
        TFormMain& w = openDemoProject();
        w.initDb();
        w.initInterfaces();
        w.initDataDictionary();
        return w;
    }

    // Searches all levels for a node whose first column equals the whole label, code and name
    // included, such as "t_user 用户". With duplicates the first one found wins; no match gives
    // null.
    static QTreeWidgetItem* byText(QTreeWidget* tree, const QString& text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Clears the old selection first so that exactly one node is selected. This only marks the
    // node: tests that need its content loaded call the click handler or the load method
    // themselves.
    static void select(QTreeWidget* tree, const QString& text)
    {
        QTreeWidgetItem* node = byText(tree, text);
        ASSERT_NE(node, nullptr) << text.toStdString();
        tree->clearSelection();
        node->setSelected(true);
    }

    // Finds the action by object name and fires it without opening its menu, so whatever a menu
    // prepares on opening has to be called explicitly by the test.
    static void trigger(TFormMain& w, const char* item)
    {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }

    int viewListCalls() const { return hits("/tarnwick/ViewList"); }
    // The scripted reply stays in force for later requests until another one replaces it, which
    // the last case of the overwrite test relies on.
    void scriptViewList(const QByteArray& body)
    {
        service.script(Listener::Project, "/tarnwick/ViewList", Reply::json(body));
    }

    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QString::fromUtf8(name); }
};

} // namespace

TEST_F(SqlTextsTest, TheScriptOfTheDemoDatabaseFromTheDiagramMenu)
{
    // A table without fields besides the demo's.
    store.project(demo::kProjectCode)
        ->lists[QStringLiteral("DatabaseList")][0]["tables"]
        .push_back({ { "tableid", "105" }, { "tablecode", "t_draft" },
            { "tablename", testservice::Store::encode(QStringLiteral("草稿")).toStdString() },
            { "position", "" } });
    // The window is opened only now, because the table added to the store has to be there when the
    // database tree is read.
    TFormMain& w = openDemo();
    // A table is selected, not the database, yet the script must cover all four tables: the
    // command works on the database the selected node belongs to.
    select(w.TreeViewDb, "t_order 订单");
    // The typed extension is swapped, not kept or extended: demo.txt must end up as demo.sql, and
    // no demo.txt may appear.
    dialogs.answerPath(path("demo.txt"));
    trigger(w, "N20");

    EXPECT_EQ(fileBytes(path("demo.sql")), demoScript());
    EXPECT_FALSE(QFile::exists(path("demo.txt")));
    // The save dialog is recorded with an empty text, so each list of texts in these tests begins
    // with "" before any message.
    EXPECT_EQ(dialogs.texts(), QStringList({ "", "生成建库脚本完成！" }));
    // Stops the test here if the number of dialogs is wrong, since the next lines index into the
    // list.
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].kind, Dialogs::Kind::SaveFile);
    EXPECT_EQ(dialogs.calls()[0].detail, "*.sql|*.sql");
    const auto request = service.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->path(), "/tarnwick/ViewList");
    EXPECT_TRUE(request->query().contains("databaseid=11")) << request->query().toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty());

    // A name without an extension gets one; an existing file is replaced on Yes.
    dialogs.clear();
    // The question has to be asked about the final name: "again" itself does not exist, but
    // again.sql does.
    writeFile(path("again.sql"), "old");
    dialogs.answerPath(path("again")).answerYes();
    w.createAllSql();
    EXPECT_EQ(fileBytes(path("again.sql")), demoScript());
    EXPECT_EQ(dialogs.texts(), QStringList({ "", "文件已经存在，要覆盖吗？", "生成建库脚本完成！" }));
    EXPECT_EQ(dialogs.calls()[1].kind, Dialogs::Kind::Question);
    EXPECT_EQ(dialogs.calls()[1].icon, Dialogs::Icon::Warning);
}

TEST_F(SqlTextsTest, AnExistingScriptStaysUnlessTheNewOneIsWrittenWhole)
{
    TFormMain& w = openDemo();
    select(w.TreeViewDb, "业务库");
    const QByteArray old = "drop table keep_me;\r\n";
    writeFile(path("keep.sql"), old);

    // No to the question: nothing fetched, nothing written.
    dialogs.answerPath(path("keep.txt")).answerNo();
    w.createAllSql();
    EXPECT_EQ(fileBytes(path("keep.sql")), old);
    // Counted before any later run in this test, so zero proves that the question comes ahead of
    // the field request.
    EXPECT_EQ(viewListCalls(), 0);
    EXPECT_EQ(dialogs.texts(), QStringList({ "", "文件已经存在，要覆盖吗？" }));

    // Cancelling the save dialog ends it silently.
    dialogs.clear();
    dialogs.cancelPath();
    w.createAllSql();
    EXPECT_EQ(dialogs.texts(), QStringList({ "" }));

    // A field list that is not "ok", no JSON at all, or an "ok" whose fields
    // cannot be read: the failure text.
    for (const QByteArray& body : { QByteArray(R"({"code":"999"})"), QByteArray("<html>busy</html>"),
             QByteArray(R"({"code":"ok"})"), QByteArray(R"({"code":"ok","data":null})"),
             QByteArray(R"({"code":"ok","data":{}})"), QByteArray(R"({"code":"ok","data":[["1","id"]]})"),
             QByteArray(R"({"code":"ok","data":[{"tableid":"x1","code":"id","datatype":"int"}]})") }) {
        SCOPED_TRACE(body.toStdString());
        dialogs.clear();
        scriptViewList(body);
        // Yes is answered here, and still the old bytes must survive. The file may therefore be
        // opened for writing only after the field list has been fetched and understood; truncating
        // it on Yes would lose the old script.
        dialogs.answerPath(path("keep.sql")).answerYes();
        w.createAllSql();
        EXPECT_EQ(fileBytes(path("keep.sql")), old);
        EXPECT_EQ(dialogs.texts(), QStringList({ "", "文件已经存在，要覆盖吗？", "生成建库脚本失败" }));
    }
    // The last bad reply is still scripted, so this run fails too. The target is new: no question
    // appears, and the failure must not leave an empty or partial file behind.
    dialogs.clear();
    dialogs.answerPath(path("fresh.sql"));
    w.createAllSql();
    EXPECT_FALSE(QFile::exists(path("fresh.sql")));
    EXPECT_EQ(dialogs.texts(), QStringList({ "", "生成建库脚本失败" }));
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST_F(SqlTextsTest, AFolderThatCannotBeWrittenIsNamedInAnError)
{
    TFormMain& w = openDemo();
    select(w.TreeViewDb, "业务库");
    // Neither folder exists and the command is not expected to create them. The field list is
    // readable here, so the failure comes from the writing alone.
    const QString target = path("missing/folder/db.sql");
    dialogs.answerPath(target);
    w.createAllSql();
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[1].kind, Dialogs::Kind::Error);
    EXPECT_TRUE(dialogs.calls()[1].text.contains(target)) << dialogs.calls()[1].text.toStdString();
    EXPECT_FALSE(dialogs.texts().contains("生成建库脚本完成！"));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(SqlTextsTest, WithNoDatabaseSelectedTheScriptCommandDoesNothing)
{
    TFormMain& w = openDemo();
    // Loading may leave a node selected, so the selection is emptied explicitly. The command must
    // then return before even the save dialog.
    w.TreeViewDb->clearSelection();
    w.createAllSql();
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(viewListCalls(), 0);
}

TEST_F(SqlTextsTest, FieldGridTextsOfTheDemoTable)
{
    TFormMain& w = openDemo();
    select(w.TreeViewDb, "t_user 用户");
    w.loadGridDb();
    // Row 0 is the header, followed by the four fields: id is row 1, user_name 2, sex 3 and
    // dept_id 4.
    ASSERT_EQ(w.gridDb->RowCount(), 5);
    // The numbers are left, top, right, bottom: columns 1 to 3 of rows 2 to 3, which are user_name
    // and sex.
    w.gridDb->setSelection({ 1, 2, 3, 3 });

    // Each "after" names the field in the row above, even one outside the selection: user_name in
    // row 2 follows id in row 1, and sex in row 3 follows user_name.
    trigger(w, "NCopySqlGridDb");
    EXPECT_EQ(clipboard(),
        "alter table t_user add user_name varchar(32) not null after id;\r\n"
        "alter table t_user add sex varchar(2) after user_name;");
    // The text starts with a line break. A varchar field gets an empty string and a comma, even on
    // the last line; the int field dept_id in the second copy below gets neither.
    trigger(w, "NCopyJsonGridDb");
    EXPECT_EQ(clipboard(), "\r\n\"user_name\":\"\",//用户名\r\n\"sex\":\"\",//性别");
    trigger(w, "NCopyGridDb");
    EXPECT_EQ(clipboard(), "user_name\t用户名\tvarchar\r\nsex\t性别\tvarchar\r\n");
    w.gridDb->setSelection({ 1, 3, 3, 4 });
    trigger(w, "NCopyJsonGridDb");
    EXPECT_EQ(clipboard(), "\r\n\"sex\":\"\",//性别\r\n\"dept_id\"://部门");
    // This copy ignores the selection: rows 3 and 4 are selected, yet all four fields are listed.
    // The id column is marked hidden, and sex becomes a select with a dictionary name.
    trigger(w, "NCopyChileTableGridDb");
    EXPECT_EQ(clipboard(),
        "var colModel = [\r\n"
        "    {name: 'id', thead: '编号', type: 'text', allowSort: true, hidden: true},\r\n"
        "    {name: 'user_name', thead: '用户名', type: 'text', allowSort: true},\r\n"
        "    {name: 'sex', thead: '性别', type: 'select', trueVal: 'sex_Name', allowSort: true, "
        "dictName: 'sex'},\r\n"
        "    {name: 'dept_id', thead: '部门', type: 'text', allowSort: true},\r\n"
        "];");

    // The check layout holds other columns: the three copies are hidden
    // there and do nothing.
    w.NCheckClick();
    // No menu opens in this test, so the item visibility is refreshed by hand after each layout
    // change.
    w.enableMenuDb();
    for (const char* item : { "NCopyJsonGridDb", "NCopyChileTableGridDb", "NCopySqlGridDb" }) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(w.findChild<QAction*>(item)->isVisible());
        // Set again for each item, so that one item's result cannot hide what the next one does.
        QApplication::clipboard()->setText("before");
        trigger(w, item);
        EXPECT_EQ(clipboard(), "before");
    }
    EXPECT_TRUE(w.findChild<QAction*>("NCopyGridDb")->isVisible());
    // The same call switches back to the normal layout.
    w.NCheckClick();
    w.enableMenuDb();
    EXPECT_TRUE(w.findChild<QAction*>("NCopySqlGridDb")->isVisible());
}

TEST_F(SqlTextsTest, InterfaceMapAndDescriptionOfTheDemo)
{
    TFormMain& w = openDemo();
    // Name labels: the keys still are the interfaces' codes.
    trigger(w, "NShowNameInterface");
    trigger(w, "NPopCopyInterfaceDefineInterface");
    // The two halves are ordered differently: the map starts with roleList, the functions end with
    // it. The request method follows each interface, post for login and get for the other two.
    EXPECT_EQ(clipboard(),
        "        roleList: '/roleList',\r\n"
        "        login: '/login',\r\n"
        "        getUser: '/getUser',\r\n"
        "\r\n"
        "******************\r\n"
        "\r\n"
        "        // 登录\r\n"
        "        login: function(obj){ return reqMiddleware(app.req.post(apiMap.login, obj)); },\r\n"
        "        // 用户详情\r\n"
        "        getUser: function(obj){ return reqMiddleware(app.req.get(apiMap.getUser, obj)); },\r\n"
        "        // 角色列表\r\n"
        "        roleList: function(obj){ return reqMiddleware(app.req.get(apiMap.roleList, obj)); },\r\n");

    // With name labels on, the node reads just "登录"; under the default labels the same node is
    // "login 登录".
    select(w.TreeViewInterface, "登录");
    w.loadGridInterfaces();
    w.RichEditDescs->selectAll();
    trigger(w, "N31");
    EXPECT_EQ(clipboard(), "用户登录，返回令牌。\r\n");
    // A selection over lines with comments: each line cut before its "//".
    w.RichEditDescs->setPlainText("skip\nuser: 1, // the user\nid // key\nrest");
    QTextCursor cursor(w.RichEditDescs->document());
    // Position 5 is the start of "user", after "skip" and its line break. The first line takes 21
    // characters with its break and the second 10, so 36 is the start of "rest" and the selection
    // ends with a line break.
    cursor.setPosition(5);
    cursor.setPosition(36, QTextCursor::KeepAnchor);
    w.RichEditDescs->setTextCursor(cursor);
    trigger(w, "N31");
    // The blank before each "//" is kept, and the line break closing the selection does not add an
    // empty line.
    EXPECT_EQ(clipboard(), "user: 1, \r\nid \r\n");
    // The plain copy keeps the comments and the single line feeds, where N31 writes carriage
    // return and line feed.
    trigger(w, "N30");
    EXPECT_EQ(clipboard(), "user: 1, // the user\nid // key\n");
}

TEST_F(SqlTextsTest, DictionaryDumpOfTheDemo)
{
    TFormMain& w = openDemo();
    // Names, descriptions and the where condition travel encoded, while codes are sent as they
    // are.
    auto enc = [](const char* s) { return testservice::Store::encode(QString::fromUtf8(s)).toUtf8(); };
    // The order number comes as a string in the first two entries and as a number in the third;
    // both must be printed as plain 1 or 2.
    service.script(Listener::Project, "/tarnwick/DataDictionaryCopy",
        Reply::json(R"({"code":"ok","data":[)"
                    R"({"datadictionaryName":")"
            + enc("性别")
            + R"(","datadictionaryCode":"sex","datadictionaryvalueCode":"1","datadictionaryvalueName":")"
            + enc("男") + R"(","datadictionaryvalueDescs":"","ordernumber":"1"},)"
            + R"({"datadictionaryName":")" + enc("性别")
            + R"(","datadictionaryCode":"sex","datadictionaryvalueCode":"2","datadictionaryvalueName":")"
            + enc("女") + R"(","datadictionaryvalueDescs":"","ordernumber":"2"},)"
            + R"({"datadictionaryName":")" + enc("订单状态")
            + R"(","datadictionaryCode":"orderstate","datadictionaryvalueCode":"0","datadictionaryvalueName":")"
            + enc("待付款") + R"(","datadictionaryvalueDescs":")" + enc("新单") + R"(","ordernumber":1}]})"));
    service.script(Listener::Project, "/tarnwick/DataDictionaryCopyOther",
        Reply::json(R"({"code":"ok","data":[{"datadictionaryName":")" + enc("用户列表")
            + R"(","datadictionaryCode":"userlist","tablecode":"t_user","tableid":"id","tablename":"user_name",)"
            + R"("tablewhere":")" + enc("state = 1") + R"(","descs":""}]})"));
    // The second column counts on through all values: 待付款 is number 3 although its own order
    // number, in the last column, is 1. The block after the stars lists each dictionary once, so
    // sex appears there a single time despite its two values.
    const QString values = "性别\t1\tsex\t1\t男\t\t1\r\n"
                           "性别\t2\tsex\t2\t女\t\t2\r\n"
                           "订单状态\t3\torderstate\t0\t待付款\t新单\t1\r\n"
                           "\r\n*************************\r\n\r\n"
                           "sex\t性别\t\r\n"
                           "orderstate\t订单状态\t\r\n"
                           "\r\n*************************\r\n\r\n";
    const QString dynamicOnes = "userlist\tt_user\t用户列表\tid\tuser_name\tstate = 1\r\n";
    trigger(w, "NDatadictionaryvalueCopyDictionary");
    EXPECT_EQ(clipboard(), values + dynamicOnes);

    // Either read failing leaves the clipboard as it was, and says so: a
    // dump with one list left out would pass for all the dictionaries.
    Reply silent;
    silent.closeWithoutReply = true;
    const struct {
        const char* what;
        const char* path; // the read that fails; null: both
        Reply reply;
        QString told;
    } failures[] = {
        { "values refused", "/tarnwick/DataDictionaryCopy", Reply::json(R"({"code":"999"})"),
            "读取字典失败" },
        { "dynamic ones refused", "/tarnwick/DataDictionaryCopyOther", Reply::json(R"({"code":"1"})"),
            "读取字典失败" },
        { "values no JSON", "/tarnwick/DataDictionaryCopy", Reply::json("<html>busy</html>"),
            "读取字典失败" },
        { "dynamic ones unanswered", "/tarnwick/DataDictionaryCopyOther", silent, kServiceUnreachable },
        { "both refused", nullptr, Reply::json(R"({"code":"999"})"), "读取字典失败" },
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        QApplication::clipboard()->setText("before");
        dialogs.clear();
        for (const char* path : { "/tarnwick/DataDictionaryCopy", "/tarnwick/DataDictionaryCopyOther" })
            if (!f.path || QByteArray(path) == f.path)
                service.scriptOnce(Listener::Project, path, f.reply);
        trigger(w, "NDatadictionaryvalueCopyDictionary");
        EXPECT_EQ(clipboard(), "before");
        // Exactly one message is expected, also when both reads are refused.
        EXPECT_EQ(dialogs.texts(), QStringList { f.told });
        // A one-time reply that was not used up must not reach the next case or the final copy.
        service.clearScripts();
    }
    // Both read again: the whole dump replaces what the clipboard held.
    trigger(w, "NDatadictionaryvalueCopyDictionary");
    EXPECT_NE(clipboard(), "before");
}

TEST_F(SqlTextsTest, CopyItemsForwardToTheirGridsAndEditors)
{
    TFormMain& w = openDemo();
    w.loadGridErrorCode();
    w.loadGridPrompt();
    w.gridErrorCode->setSelection({ 1, 1, 2, 2 });
    trigger(w, "NCopyGridErrorCode");
    EXPECT_EQ(clipboard(), "ok\t成功\r\n210\t代码重复\r\n");
    trigger(w, "NCopyJsonGridErrorCode");
    // Here the comma separates rows, so the last one has none, unlike the varchar lines of the
    // field grid.
    EXPECT_EQ(clipboard(), "\"ok\":\"成功\",\r\n\"210\":\"代码重复\"");
    w.gridPrompt->setSelection({ 1, 2, 3, 2 });
    trigger(w, "NCopyGridPrompt");
    EXPECT_EQ(clipboard(), "P002\t确认删除\t确定要删除吗？\r\n");
    trigger(w, "NCopyJsonGridPrompt");
    // The third column is appended as a comment after the pair.
    EXPECT_EQ(clipboard(), "\"P002\":\"确认删除\"//确定要删除吗？");

    select(w.TreeViewDictionary, "sex 性别");
    // Selecting in code only marks the node, so the click handler is called to fill the grid.
    w.TreeViewDictionaryClick();
    w.gridDataDictionary->setSelection({ 1, 1, 2, 2 });
    trigger(w, "NCopyGridDictionary");
    EXPECT_EQ(clipboard(), "1\t男\r\n2\t女\r\n");
    trigger(w, "NCoyJsonGridDictionary");
    EXPECT_EQ(clipboard(), "\"1\":\"男\",\r\n\"2\":\"女\"");

    // The parameter items copy the grid of the sub-page shown.
    select(w.TreeViewInterface, "login 登录");
    w.loadGridInterfaces();
    w.PageControlParam->setCurrentIndex(1);
    w.gridParamPost->setSelection({ 1, 1, 2, 2 });
    trigger(w, "NCopyIteface");
    EXPECT_EQ(clipboard(), "username\tdemo\r\npassword\tdemo123\r\n");
    trigger(w, "NCopyJsonInterface");
    EXPECT_EQ(clipboard(), "\"username\":\"demo\",\r\n\"password\":\"demo123\"");
    // Sub-page 5 has nothing for these items to copy, so both must leave the clipboard alone
    // instead of falling back to the grid shown before.
    w.PageControlParam->setCurrentIndex(5);
    QApplication::clipboard()->setText("kept");
    trigger(w, "NCopyIteface");
    trigger(w, "NCopyJsonInterface");
    EXPECT_EQ(clipboard(), "kept");
    w.PageControlParam->setCurrentIndex(6);
    w.gridInterfacesMoni->setSelection({ 1, 1, 1, 2 });
    trigger(w, "MenuItem54");
    // A single column of two rows, joined without a closing line break, whereas the other grid
    // copies end every row with one.
    EXPECT_EQ(clipboard(), "登录成功\r\n密码错误");
    w.RichEditSel->setPlainText("{\"code\":\"001\"}");
    w.RichEditSel->selectAll();
    trigger(w, "MenuItem38");
    EXPECT_EQ(clipboard(), "{\"code\":\"001\"}");

    select(w.TreeViewDb, "t_user 用户");
    // The page is brought to the front before the click handler runs, and the copy comes last,
    // once the test data grid has rows.
    w.PageControlTable->setCurrentIndex(2);
    w.TreeViewDbClick();
    w.gridDbTestData->setSelection({ 1, 2, 2, 2 });
    trigger(w, "NCopyGridDbTest");
    EXPECT_EQ(clipboard(), "1\t张三\r\n");
}
