/*
 * Runs the tree operations (loading, deleting, setting baselines and dropping nodes) against a
 * recording transport and scripted dialogs, with no server and no window. A test supplies the
 * reply, and the answer to any question, before it calls the operation that uses them. It then
 * compares the request sent, the message shown, the visible tree and the cached JSON in the
 * workspace. The last two must change together or not at all, so most failure cases check that
 * both are as they were. The final test patches a cache directly, without the fixture.
 */
#include "common/TestSupport.h"
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeOps.h"
#include "mainwindow/TreeQueries.h"
#include "platform/Dialogs.h"
#include "platform/HttpTransport.h"
#include "service/UnitHttp.h"

#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

using treebuild::Json;
using namespace treeops;

namespace {

// Searches the whole tree, not just the top level, for an exact label. When a label occurs twice
// the first match wins, so the test data keeps the labels it looks up unique. An absent label
// gives null.
QTreeWidgetItem* nodeByText(QTreeWidget& tree, const QString& text)
{
    const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Writes the tree in display order, parents before children, with one leading space per level and
// a comma between nodes. "main, a, b,log, c" therefore means main holding a and b, then log
// holding c, so a single string comparison catches both a wrong order and a wrong parent.
QString treeLabels(QTreeWidget& tree)
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        lines << QString(TProjectTree::nodeLevel(*it), QLatin1Char(' ')) + (*it)->text(0);
    return lines.join(QLatin1Char(','));
}

class TreeOpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two services get different hosts and paths, so a recorded address shows which one a
        // request went to.
        ws.gQzmanageServer = QStringLiteral("http://mg:2/qzmanage/");
        ws.gTarnwickServer = QStringLiteral("http://pj:3/tarnwick/");
        ws.gToken = QStringLiteral("TK");
        ws.gProjectId = QStringLiteral("P1");
        // The transport is reached through a global instance, so it has to be installed before a
        // test sends its first request.
        HttpTransport::setInstance(&transport);
    }
    // The installed transport is a member of this fixture and dies with it. Clearing the global
    // pointer first keeps it from dangling into the next test.
    void TearDown() override { HttpTransport::setInstance(nullptr); }

    void answer(const QByteArray& body) { transport.reply(body); }
    // Valid only after at least one request, because back() on an empty list is undefined. The
    // same holds for lastBody().
    QByteArray lastTarget() const { return transport.requests.back().url; }
    QByteArray lastBody() const { return transport.requests.back().body; }

    // Loads two databases: main (1) with tables a (11) and b (12), and log (2) with table c (21).
    // It uses up one reply and sends one request, so a test takes its request count and supplies
    // its own reply after this call. It must return void, as ASSERT_TRUE requires.
    void loadDb()
    {
        answer(R"({"code":"ok","data":[
         {"databaseid":"1","databasename":"main","tables":[
           {"tableid":"11","tablecode":"a","tablename":"A","maintable":"","updatetime":"u","base":"0","basetime":"b","descs":"","position":""},
           {"tableid":"12","tablecode":"b","tablename":"B","maintable":"","updatetime":"u","base":"0","basetime":"b","descs":"","position":""}]},
         {"databaseid":"2","databasename":"log","tables":[
           {"tableid":"21","tablecode":"c","tablename":"C","maintable":"","updatetime":"u","base":"0","basetime":"b","descs":"","position":""}]}]})");
        // Tables are labelled by their code, which is why the tests look for "a" and not "A". The
        // mode has to be set before initDb builds the nodes.
        ws.gTreeDbShowSign = QStringLiteral("code");
        ASSERT_TRUE(initDb(ws, http, tree));
    }

    testsupport::ScopedUserSettings settings;
    RecordingTransport transport;
    // Declared before http, whose initializer refers to it; members are constructed in this order
    // and destroyed in reverse.
    Workspace ws;
    TFormHttp http { ws };
    TProjectTree tree;
    ScriptedDialogs dialogs;
};

} // namespace

// A failed load must leave its flag unset. The database tree then stays empty, while the
// dictionary tree still gets its two fixed roots with the first one expanded.
TEST_F(TreeOpsTest, LoadersSetTheirFlagOnlyOnSuccess)
{
    answer(R"({"code":"999"})");
    EXPECT_FALSE(initDb(ws, http, tree));
    EXPECT_FALSE(ws.hasLoadDb);
    EXPECT_EQ(tree.topLevelItemCount(), 0);

    answer(R"({"code":"999"})");
    EXPECT_FALSE(initDataDictionary(ws, http, tree));
    EXPECT_EQ(treeLabels(tree), "字典,动态字典");
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());

    answer(
        R"({"code":"ok","data":[{"notesfolderid":"3","notesfoldername":"f","pareantid":"0","notess":[]}]})");
    EXPECT_TRUE(initNotes(ws, http, tree));
    EXPECT_TRUE(ws.hasLoadNotes);
    EXPECT_EQ(treeLabels(tree), "通用教学（双击加载）,个人笔记（双击加载）,项目笔记, f");
    // Address and body are joined so that the check holds wherever the parameter travels. The same
    // is done for the shared root below.
    EXPECT_TRUE((lastTarget() + lastBody()).contains("projectid=P1"));

    answer(R"({"code":"ok","data":[]})");
    tree.setSelected(tree.topLevelItem(1));
    // The id of a shared root is translated into a pseudo-project: 999999998 is sent as the
    // project ending in 0, not as the workspace's own P1.
    EXPECT_TRUE(loadNotesRoot(ws, http, tree, 999999998));
    EXPECT_TRUE((lastTarget() + lastBody()).contains("projectid=pm000000000000000000"));
}

// The cases share one tree and run in order: a refusal by the server, a "no" to the question, then
// a real deletion. The deletion has to come last, since the first two expect table b to be still
// there.
TEST_F(TreeOpsTest, DeleteTable)
{
    loadDb();
    struct Case {
        const char* node;
        const char* reply;
        bool yes;
        bool deleted;
        const char* message;
        const char* after;
    } cases[] = {
        { "b", R"({"code":"999"})", true, false, "读写数据库错误！", "main, a, b,log, c" },
        { "b", "", false, false, nullptr, "main, a, b,log, c" },
        { "b", R"({"code":"ok"})", true, true, nullptr, "main, a,log, c" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        tree.expandAll();
        tree.setSelected(nodeByText(tree, c.node));
        if (c.yes)
            dialogs.answerYes();
        else
            dialogs.answerNo();
        // An empty reply marks the case that answers "no". No request goes out then, so no reply
        // is supplied that a later case could pick up.
        if (*c.reply)
            answer(c.reply);
        const std::size_t sent = transport.requests.size();
        int refreshed = 0;
        EXPECT_EQ(runDelete(DeleteOp::Table, ws, http, tree, nullptr, [&] { ++refreshed; }), c.deleted);
        EXPECT_EQ(transport.requests.size(), sent + (c.yes ? 1 : 0));
        EXPECT_EQ(refreshed, c.deleted ? 1 : 0);
        EXPECT_EQ(treeLabels(tree), c.after);
        // The cache must follow the tree: main keeps both tables after a refusal or a "no", and
        // one after the deletion.
        EXPECT_EQ((*ws.gJsonDb)["data"][0]["tables"].size(), c.deleted ? 1u : 2u);
        if (c.message) {
            EXPECT_EQ(dialogs.calls().back().text, QString::fromUtf8(c.message));
        }
        if (c.yes) {
            EXPECT_TRUE(lastBody().contains("tableid=12"));
        }
    }
    // The dialogs are not cleared between cases, so the first call is still the question asked in
    // the first case.
    EXPECT_EQ(dialogs.calls().front().text, "确定要删除吗？");
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST_F(TreeOpsTest, DeleteDatabaseAndNotes)
{
    loadDb();
    tree.setSelected(nodeByText(tree, "main"));
    dialogs.answerYes();
    answer(R"({"code":"ok"})");
    // Records both the order of the two callbacks and the state they see. The second one writes
    // down the tree, and "grid:log, c" proves that main was already gone when it ran.
    QStringList order;
    EXPECT_TRUE(runDelete(
        DeleteOp::Db, ws, http, tree, [&] { order << "memos"; },
        [&] { order << "grid:" + treeLabels(tree); }));
    EXPECT_EQ(order, QStringList({ "memos", "grid:log, c" }));
    ASSERT_EQ((*ws.gJsonDb)["data"].size(), 1u);
    EXPECT_EQ((*ws.gJsonDb)["data"][0]["databaseid"], "2");

    // A note under the shared root goes to the shared pseudo-project and its cache.
    tree.clear();
    treebuild::addNotesRoots(tree);
    // Both caches hold folder 5 with note 9, so the ids alone cannot tell them apart. Only the
    // root above the selected note decides which cache loses it, and the other must keep its copy.
    ws.gJsonNotesFolderPublic = std::make_shared<Json>(Json::parse(
        R"({"data":[{"notesfolderid":"5","pareantid":"999999999","notesfoldername":"f","notess":[{"notesid":"9"}]}]})"));
    ws.gJsonNotesFolder = std::make_shared<Json>(Json::parse(
        R"({"data":[{"notesfolderid":"5","pareantid":"0","notesfoldername":"p","notess":[{"notesid":"9"}]}]})"));
    // The last two arguments are image and id: the folder has image 0 and id 5, the note image 5
    // and id 9.
    QTreeWidgetItem* folder = tree.addNode(tree.topLevelItem(0), "f", 0, 5);
    tree.setSelected(tree.addNode(folder, "n", 5, 9));
    dialogs.answerYes();
    answer(R"({"code":"ok"})");
    EXPECT_TRUE(runDelete(DeleteOp::Notes, ws, http, tree, nullptr, nullptr));
    EXPECT_TRUE(lastBody().contains("pm000000000000000001"));
    EXPECT_TRUE((*ws.gJsonNotesFolderPublic)["data"][0]["notess"].empty());
    EXPECT_EQ((*ws.gJsonNotesFolder)["data"][0]["notess"].size(), 1u);

    // Nothing selected, or a notes root: no question, no request.
    const std::size_t sent = transport.requests.size();
    tree.clearSelection();
    EXPECT_FALSE(runDelete(DeleteOp::Notes, ws, http, tree, nullptr, nullptr));
    EXPECT_EQ(transport.requests.size(), sent);
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

// A baseline can be set on a table but not on a database or an empty selection, and those two must
// end before any question or request.
TEST_F(TreeOpsTest, Baselines)
{
    loadDb();
    const std::size_t sent = transport.requests.size();
    tree.setSelected(nodeByText(tree, "main")); // a database: nothing asked, nothing sent
    EXPECT_FALSE(runBase(TreeKind::Db, http, tree));
    tree.clearSelection();
    EXPECT_FALSE(runBase(TreeKind::Db, http, tree));
    EXPECT_EQ(transport.requests.size(), sent);
    EXPECT_TRUE(dialogs.calls().empty());

    QTreeWidgetItem* a = nodeByText(tree, "a");
    tree.setSelected(a);
    dialogs.answerYes();
    // The image changes only once the server has agreed: after "212" the table keeps image 1,
    // after "ok" it shows 6.
    answer(R"({"code":"212"})");
    EXPECT_FALSE(runBase(TreeKind::Db, http, tree));
    EXPECT_EQ(dialogs.calls().back().text, "对象不存在！");
    EXPECT_EQ(TProjectTree::nodeImage(a), 1);

    dialogs.answerYes();
    answer(R"({"code":"ok"})");
    EXPECT_TRUE(runBase(TreeKind::Db, http, tree));
    EXPECT_TRUE(lastTarget().endsWith("TableBase"));
    EXPECT_TRUE(lastBody().contains("tableid=11"));
    EXPECT_EQ(TProjectTree::nodeImage(a), 6);
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

// Tries the same drop twice, first refused and then accepted. The refusal must leave tree and
// cache untouched, or the second attempt would not start from the same place.
TEST_F(TreeOpsTest, DropTableIntoAnotherDatabase)
{
    loadDb();
    QTreeWidgetItem* b = nodeByText(tree, "b");
    tree.setSelected(b);
    QTreeWidgetItem* log = nodeByText(tree, "log");

    answer(R"({"code":"999"})");
    EXPECT_FALSE(dragDrop(TreeKind::Db, ws, http, tree, log, "child"));
    EXPECT_EQ(dialogs.calls().back().text, "移动节点失败");
    EXPECT_EQ(treeLabels(tree), "main, a, b,log, c");
    EXPECT_EQ((*ws.gJsonDb)["data"][0]["tables"].size(), 2u);

    answer(R"({"code":"ok","newOrderNumber":4})");
    EXPECT_TRUE(dragDrop(TreeKind::Db, ws, http, tree, log, "child"));
    EXPECT_TRUE(lastTarget().endsWith("TableChangeParent"));
    // Dropping onto a database makes it both new parent and target, so both ids are 2, and a child
    // drop asks for the last place with "max".
    EXPECT_EQ(lastBody(),
        QByteArray("Token=TK&TerminalSource=client&projectid=P1&sourceId=12&newPareantId=2&targetId=2&"
                   "orderSign=max"));
    EXPECT_EQ(treeLabels(tree), "main, a,log, c, b");
    // The same node object is moved rather than recreated, so pointers to it and the selection
    // survive.
    EXPECT_EQ(tree.Selected(), b);
    const Json& tables = (*ws.gJsonDb)["data"][1]["tables"];
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1]["tableid"], "12");
    EXPECT_EQ(tables[1]["tablename"], "B");
    // A table is loaded with nine members, and all nine have to arrive in the new database's list.
    EXPECT_EQ(tables[1].size(), 9u);
    EXPECT_EQ((*ws.gJsonDb)["data"][0]["tables"].size(), 1u);
}

// The server accepts the move, but the cached table lacks a member the patch needs. The result is
// false without a message, and neither tree nor cache is half changed.
TEST_F(TreeOpsTest, DropEndsQuietlyWhenTheCacheCannotTakeIt)
{
    loadDb();
    (*ws.gJsonDb)["data"][0]["tables"][1].erase("position");
    const Json cacheBefore = *ws.gJsonDb;
    QTreeWidgetItem* b = nodeByText(tree, "b");
    tree.setSelected(b);
    answer(R"({"code":"ok","newOrderNumber":4})");
    EXPECT_FALSE(dragDrop(TreeKind::Db, ws, http, tree, nodeByText(tree, "log"), "child"));
    EXPECT_TRUE(lastTarget().endsWith("TableChangeParent"));
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(treeLabels(tree), "main, a, b,log, c");
    EXPECT_EQ(*ws.gJsonDb, cacheBefore);
}

// What a drop reports to the window, which reads the tree again for the
// outcomes the tree cannot show; only a refusal is told here, as only a read
// tells whether a move whose answer could not be read was stored, and what is
// left of what another user removed ("212").
TEST_F(TreeOpsTest, DropOutcomes)
{
    struct Case {
        const char* reply;
        bool lacksMember;
        DropOutcome outcome;
        bool told;
    };
    // Both an "ok" without newOrderNumber and a body that is not JSON count as Unanswered. The
    // last case repeats the accepted reply of the first, but with a member missing from the cache,
    // which makes it Unfollowed.
    const Case cases[] = {
        { R"({"code":"ok","newOrderNumber":4})", false, DropOutcome::Moved, false },
        { R"({"code":"999"})", false, DropOutcome::Refused, true },
        { R"({"code":"212"})", false, DropOutcome::Gone, false },
        { R"({"code":"ok"})", false, DropOutcome::Unanswered, false },
        { "<html></html>", false, DropOutcome::Unanswered, false },
        { R"({"code":"ok","newOrderNumber":4})", true, DropOutcome::Unfollowed, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        tree.clear();
        dialogs.clear();
        // Has to come before the case's own reply is supplied, because loading consumes a reply
        // itself.
        loadDb();
        if (c.lacksMember)
            (*ws.gJsonDb)["data"][0]["tables"][1].erase("position");
        const Json cacheBefore = *ws.gJsonDb;
        tree.setSelected(nodeByText(tree, "b"));
        answer(c.reply);
        // The plan is filled in whatever the outcome, so a caller can still tell what was to be
        // moved and where after a failure.
        DropPlan plan;
        EXPECT_EQ(drop(TreeKind::Db, ws, http, tree, nodeByText(tree, "log"), "child", &plan), c.outcome);
        EXPECT_EQ(plan.sourceId, 12);
        EXPECT_EQ(plan.targetId, 2);
        EXPECT_EQ(plan.newParentId, 2);
        EXPECT_EQ(!dialogs.calls().empty(), c.told);
        const bool moved = c.outcome == DropOutcome::Moved;
        EXPECT_EQ(treeLabels(tree), moved ? "main, a,log, c, b" : "main, a, b,log, c");
        EXPECT_EQ(*ws.gJsonDb == cacheBefore, !moved);
    }
}

TEST_F(TreeOpsTest, NoteLandsAboveSubFoldersAndFolderMovesPatchParent)
{
    treebuild::addNotesRoots(tree);
    // The folders form a flat list and nest through pareantid: z names 2 as its parent and so
    // appears below y.
    ws.gJsonNotesFolder = std::make_shared<Json>(Json::parse(R"({"data":[
     {"notesfolderid":"1","pareantid":"0","notesfoldername":"x","notess":[{"notesid":"7","notesname":"n","content":""}]},
     {"notesfolderid":"2","pareantid":"0","notesfoldername":"y","notess":[]},
     {"notesfolderid":"3","pareantid":"2","notesfoldername":"z","notess":[]}]})"));
    treebuild::fillNotesRoot(tree.topLevelItem(2), *ws.gJsonNotesFolder, 0);
    const QString before = treeLabels(tree);
    EXPECT_EQ(before, "通用教学（双击加载）,个人笔记（双击加载）,项目笔记, x,  n, y,  z");

    tree.setSelected(nodeByText(tree, "n"));
    answer(R"({"code":"ok","newOrderNumber":4})");
    // Notes are kept above sub-folders, so n lands before z although z was already in y.
    EXPECT_TRUE(dragDrop(TreeKind::Notes, ws, http, tree, nodeByText(tree, "y"), "child"));
    EXPECT_EQ(treeLabels(tree), "通用教学（双击加载）,个人笔记（双击加载）,项目笔记, x, y,  n,  z");
    EXPECT_EQ((*ws.gJsonNotesFolder)["data"][1]["notess"][0]["notesid"], "7");

    tree.setSelected(nodeByText(tree, "x"));
    answer(R"({"code":"ok","newOrderNumber":4})");
    // Dropping below z means joining z's parent: the new parent is y (2), the target z (3) and the
    // sign "add".
    EXPECT_TRUE(dragDrop(TreeKind::Notes, ws, http, tree, nodeByText(tree, "z"), "down"));
    EXPECT_TRUE(lastBody().endsWith("sourceId=1&newPareantId=2&targetId=3&orderSign=add"));
    EXPECT_EQ(treeLabels(tree), "通用教学（双击加载）,个人笔记（双击加载）,项目笔记, y,  n,  z,  x");
    // Moving a folder rewrites only its parent id. Its entry stays at index 0 of the flat list.
    EXPECT_EQ((*ws.gJsonNotesFolder)["data"][0]["pareantid"], "2");
}

TEST_F(TreeOpsTest, DictionaryDropKeepsPlaceAndTakesTheNewOrder)
{
    treebuild::addDictionaryRoots(tree);
    ws.gJsonDataDictionary = std::make_shared<Json>(Json::parse(R"({"data":[
     {"datadictionaryid":"5","code":"a","name":"a","type":"0","ordernumber":"1"},
     {"datadictionaryid":"6","code":"b","name":"b","type":"0","ordernumber":"2"}]})"));
    treebuild::buildDictionaryTree(tree, *ws.gJsonDataDictionary, "code");
    tree.setSelected(nodeByText(tree, "b"));
    // The order number comes as a string here and as a plain number in the tests above; both forms
    // are accepted.
    answer(R"({"code":"ok","newOrderNumber":"3"})");
    // A drop on a sibling's label has no position, yet for a dictionary it means "move to the
    // end". Entry b is already last, so only its order number changes, from 2 to 3.
    EXPECT_TRUE(dragDrop(TreeKind::Dictionary, ws, http, tree, nodeByText(tree, "a"), "none"));
    EXPECT_TRUE(lastBody().endsWith("sourceId=6&newPareantId=999999998&targetId=5&orderSign=max"));
    EXPECT_EQ(treeLabels(tree), "字典, a, b,动态字典");
    EXPECT_EQ((*ws.gJsonDataDictionary)["data"][1]["ordernumber"], "3");
}

TEST(TreeOpsPatch, MovedItemLackingAMemberChangesNothing)
{
    Json cache = Json::parse(R"({"data":[
     {"notesfolderid":"1","notess":[{"notesid":"7","notesname":"n"}]},
     {"notesfolderid":"2","notess":[]}]})");
    const Json before = cache;
    // The note has no content member, so it cannot be moved from folder 1 to 2. An unknown target
    // folder fails too, while a move within folder 1 succeeds with nothing to change.
    EXPECT_FALSE(patchMovedItem(cache, TreeKind::Notes, 7, 1, 2));
    EXPECT_EQ(cache, before);
    EXPECT_FALSE(patchMovedItem(cache, TreeKind::Notes, 7, 1, 99));
    EXPECT_EQ(cache, before);
    EXPECT_TRUE(patchMovedItem(cache, TreeKind::Notes, 7, 1, 1));
    EXPECT_EQ(cache, before);
}
