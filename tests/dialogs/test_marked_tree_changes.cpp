// Deletes and drags on a tree that may not show what is stored (a read after
// a drop failed), deletes whose reply is lost, and the notes roots' right
// press: nothing reaches what the user did not point at, and the user is told
// only what the store holds. Each case is a user's sequence through the real
// window, checked on the wire and in the store.
#include "TreeChangeFixture.h"

#include "controls/ProjectTree.h"
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeQueries.h"

#include <QMenu>
#include <QTest>

namespace {

using testservice::Listener;
using testservice::Reply;
using treerules::TreeKind;
using Json = nlohmann::ordered_json;

const QString kGone = QStringLiteral("对象不存在！");
const QString kChangedBelow = QStringLiteral("所选节点下的内容已被修改，请查看后重新选择！");

// The requirement or database tree, with what the tests drag and delete.
struct TreeCase {
    const char* name;
    int page;
    TProjectTree* TFormMain::*tree;
    TreeKind kind;
    const char* list; // the list read again
    const char* itemDelete;
    const char* containerDelete;
    const char* itemMove;
    // A drop whose reply is lost and whose read fails marks the tree: this
    // item onto that container; the move is not stored.
    int markDragged;
    int markTarget;
    // The item another user deletes, and its container.
    int gone;
    int goneContainer;
};

const TreeCase kTrees[] = {
    { "requirement", 0, &TFormMain::TreeViewRequirement, TreeKind::Requirement, "RequirementFolderList",
        "RequirementDelete", "RequirementFolderDelete", "RequirementChangeParent", 603, 61, 602, 61 },
    { "database", 1, &TFormMain::TreeViewDb, TreeKind::Db, "DatabaseList", "TableDelete", "DatabaseDelete",
        "TableChangeParent", 104, 11, 102, 11 },
};

void PrintTo(const TreeCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarkedTreeTest : public TreeChangeFixture {
protected:
    // The drop of `c.markDragged` onto `c.markTarget` is lost on its way and
    // the read after it fails: the tree may no longer show what is stored.
    void markTree(TFormMain& w, const TreeCase& c)
    {
        TProjectTree* tree = w.*(c.tree);
        clickSelects(tree, node(tree, false, c.markDragged));
        service.scriptOnce(Listener::Project, QByteArray("/tarnwick/") + c.itemMove, closedWithoutReply());
        service.scriptOnce(Listener::Project, QByteArray("/tarnwick/") + c.list, closedWithoutReply());
        dropOnto(w, tree, node(tree, true, c.markTarget), "child");
        ASSERT_FALSE(told().isEmpty());
        dialogs.clear();
        service.clearLog();
    }

    // Where the stored list keeps the case's tree.
    static StoredTree storedTree(const TreeCase& c)
    {
        if (c.kind == TreeKind::Db)
            return { c.list, "databaseid", "tables", "tableid" };
        return { c.list, "requirementfolderid", "requirements", "requirementid" };
    }
};

class GoneItemTest : public MarkedTreeTest, public ::testing::WithParamInterface<TreeCase> { };

} // namespace

// On a marked tree another user deleted the selected item: Delete reads the
// tree, tells the item gone and leaves nothing selected; a second Delete
// asks nothing and deletes nothing, its container least of all.
TEST_P(GoneItemTest, DeleteOnAnItemGoneFromTheStoreTellsItGoneAndDeletesNothing)
{
    const TreeCase& c = GetParam();
    TFormMain& w = showTree(c.page, c.tree);
    TProjectTree* tree = w.*(c.tree);
    markTree(w, c);
    clickSelects(tree, node(tree, false, c.gone));
    deleteInStore(storedTree(c), c.gone);
    const QStringList before = storedTreePlacement(c.kind, c.list);

    dialogs.answerYes();
    pressDelete(tree);
    EXPECT_EQ(told(), QStringList { kGone });
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(node(tree, false, c.gone), nullptr);
    ASSERT_NE(node(tree, true, c.goneContainer), nullptr);
    EXPECT_TRUE(w.treeShowsHeldList(c.kind));

    dialogs.clear();
    dialogs.answerYes();
    pressDelete(tree);
    EXPECT_EQ(dialogs.pendingAnswers(), 1u); // nothing asked
    EXPECT_TRUE(sent(c.itemDelete).empty());
    EXPECT_TRUE(sent(c.containerDelete).empty());
    EXPECT_EQ(storedTreePlacement(c.kind, c.list), before);
}

// The same with the read before the delete failing again: nothing is sent,
// the user is told, and the next Delete reads again.
TEST_P(GoneItemTest, AReadThatFailsAgainSendsNothingAndKeepsTheTreeMarked)
{
    const TreeCase& c = GetParam();
    for (const FailedRead& bad : failedReads()) {
        SCOPED_TRACE(bad.name);
        restoreLists();
        TFormMain& w = showTree(c.page, c.tree);
        TProjectTree* tree = w.*(c.tree);
        markTree(w, c);
        clickSelects(tree, node(tree, false, c.gone));
        const QByteArray listPath = QByteArray("/tarnwick/") + c.list;
        const int reads = hits(listPath.constData());
        service.scriptOnce(Listener::Project, listPath, bad.reply);
        dialogs.answerYes();
        pressDelete(tree);
        EXPECT_FALSE(told().isEmpty());
        EXPECT_EQ(dialogs.pendingAnswers(), 1u);
        EXPECT_TRUE(sent(c.itemDelete).empty());
        // Still marked: the next Delete reads first, then asks.
        dialogs.clear();
        dialogs.answerNo();
        pressDelete(tree);
        EXPECT_GT(hits(listPath.constData()), reads);
        EXPECT_EQ(dialogs.pendingAnswers(), 0u);
        EXPECT_TRUE(sent(c.itemDelete).empty());
        window.reset();
        service.clearLog();
        dialogs.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, GoneItemTest, ::testing::ValuesIn(kTrees),
    [](const ::testing::TestParamInfo<TreeCase>& i) { return std::string(i.param.name); });

namespace {

class MovedItemTest : public MarkedTreeTest, public ::testing::WithParamInterface<TreeCase> { };

} // namespace

// On a marked tree another user moved the selected item into another
// container: 新建 beside it reads the tree, shows the item where it now
// stands and opens nothing, so the new item cannot go where the user did not
// point; on what is now shown, 新建 opens its dialog.
TEST_P(MovedItemTest, ANewItemBesideAnItemMovedMeanwhileOpensNothingAndSaysSo)
{
    const TreeCase& c = GetParam();
    TFormMain& w = showTree(c.page, c.tree);
    TProjectTree* tree = w.*(c.tree);
    markTree(w, c);
    clickSelects(tree, node(tree, false, c.gone));
    const int elsewhere = c.kind == TreeKind::Db ? 12 : 62;
    ASSERT_NE(elsewhere, c.goneContainer);
    moveInStore(storedTree(c), c.gone, elsewhere);
    const auto launch = [&w, &c] {
        if (c.kind == TreeKind::Db)
            w.newTable(QStringLiteral("new"));
        else
            w.newRequirement(QStringLiteral("new"));
        QCoreApplication::processEvents();
    };
    const qsizetype shown = modal.shown().size();
    launch();
    EXPECT_EQ(modal.shown().size(), shown) << modal.shown().join(' ').toStdString();
    EXPECT_EQ(told(), QStringList { kChangedBelow });
    QTreeWidgetItem* now = tree->Selected();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(TProjectTree::nodeData(now), c.gone);
    ASSERT_NE(now->parent(), nullptr);
    EXPECT_EQ(TProjectTree::nodeData(now->parent()), elsewhere);
    EXPECT_TRUE(w.treeShowsHeldList(c.kind));

    dialogs.clear();
    modal.then([](QDialog&) { return int(QDialog::Rejected); });
    launch();
    EXPECT_EQ(modal.shown().size(), shown + 1);
    EXPECT_TRUE(told().isEmpty()) << told().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Trees, MovedItemTest, ::testing::ValuesIn(kTrees),
    [](const ::testing::TestParamInfo<TreeCase>& i) { return std::string(i.param.name); });

namespace {

class MarkedDragTest : public MarkedTreeTest, public ::testing::WithParamInterface<TreeCase> { };

// What is dragged on a marked tree: an item onto the other container.
struct Drag {
    int dragged;
    int target;
};

Drag dragFor(const TreeCase& c)
{
    return c.kind == TreeKind::Db ? Drag { 101, 12 } : Drag { 601, 62 };
}

} // namespace

// A drag on a marked tree reads the tree first, then makes the move: stored,
// shown where stored and selected, and nothing said.
TEST_P(MarkedDragTest, ADragOnAMarkedTreeReadsThenMoves)
{
    const TreeCase& c = GetParam();
    const Drag d = dragFor(c);
    TFormMain& w = showTree(c.page, c.tree);
    TProjectTree* tree = w.*(c.tree);
    markTree(w, c);
    const QByteArray listPath = QByteArray("/tarnwick/") + c.list;
    const int reads = hits(listPath.constData());
    clickSelects(tree, node(tree, false, d.dragged));
    dropOnto(w, tree, node(tree, true, d.target), "child");
    EXPECT_GT(hits(listPath.constData()), reads);
    ASSERT_EQ(sent(c.itemMove).size(), 1u);
    QTreeWidgetItem* moved = node(tree, false, d.dragged);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(TProjectTree::nodeData(moved->parent()), d.target);
    EXPECT_EQ(tree->Selected(), moved);
    EXPECT_TRUE(told().isEmpty()) << told().join(' ').toStdString();
    EXPECT_EQ(treebuild::placement(*tree), storedTreePlacement(c.kind, c.list));
}

// The container dropped onto is gone meanwhile: nothing is sent and the user
// is told why.
TEST_P(MarkedDragTest, ADragOntoAContainerGoneMeanwhileIsToldGone)
{
    const TreeCase& c = GetParam();
    const Drag d = dragFor(c);
    TFormMain& w = showTree(c.page, c.tree);
    TProjectTree* tree = w.*(c.tree);
    markTree(w, c);
    deleteContainerInStore(storedTree(c), d.target);
    clickSelects(tree, node(tree, false, d.dragged));
    dropOnto(w, tree, node(tree, true, d.target), "child");
    EXPECT_TRUE(sent(c.itemMove).empty());
    EXPECT_EQ(told(), QStringList { kGone });
    EXPECT_EQ(treebuild::placement(*tree), storedTreePlacement(c.kind, c.list));
}

// Another user put the dragged item into the very container it is dropped
// onto: on the tree read again the drop is one the drop rules refuse, so
// nothing is sent and, as for any refused drop, nothing is said.
TEST_P(MarkedDragTest, ADropTheReadShowsRefusedSendsNothingAndSaysNothing)
{
    const TreeCase& c = GetParam();
    const Drag d = dragFor(c);
    TFormMain& w = showTree(c.page, c.tree);
    TProjectTree* tree = w.*(c.tree);
    markTree(w, c);
    ASSERT_NO_FATAL_FAILURE(moveInStore(storedTree(c), d.dragged, d.target));
    clickSelects(tree, node(tree, false, d.dragged));
    dropOnto(w, tree, node(tree, true, d.target), "child");
    EXPECT_TRUE(sent(c.itemMove).empty());
    EXPECT_TRUE(told().isEmpty()) << told().join(' ').toStdString();
    EXPECT_EQ(treebuild::placement(*tree), storedTreePlacement(c.kind, c.list));
}

// The read before the move fails again: nothing is sent, the user is told,
// and the next drag reads again before it moves.
TEST_P(MarkedDragTest, ADragWhoseReadFailsAgainSendsNothing)
{
    const TreeCase& c = GetParam();
    const Drag d = dragFor(c);
    for (const FailedRead& bad : failedReads()) {
        SCOPED_TRACE(bad.name);
        restoreLists();
        TFormMain& w = showTree(c.page, c.tree);
        TProjectTree* tree = w.*(c.tree);
        markTree(w, c);
        const QStringList shown = treebuild::placement(*tree);
        const QByteArray listPath = QByteArray("/tarnwick/") + c.list;
        clickSelects(tree, node(tree, false, d.dragged));
        service.scriptOnce(Listener::Project, listPath, bad.reply);
        dropOnto(w, tree, node(tree, true, d.target), "child");
        EXPECT_TRUE(sent(c.itemMove).empty());
        EXPECT_FALSE(told().isEmpty());
        EXPECT_EQ(treebuild::placement(*tree), shown);

        dialogs.clear();
        const int reads = hits(listPath.constData());
        dropOnto(w, tree, node(tree, true, d.target), "child");
        EXPECT_GT(hits(listPath.constData()), reads);
        EXPECT_EQ(sent(c.itemMove).size(), 1u) << told().join(' ').toStdString();
        EXPECT_EQ(treebuild::placement(*tree), storedTreePlacement(c.kind, c.list));
        window.reset();
        service.clearLog();
        dialogs.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, MarkedDragTest, ::testing::ValuesIn(kTrees),
    [](const ::testing::TestParamInfo<TreeCase>& i) { return std::string(i.param.name); });

namespace {

class LostDeleteTest : public MarkedTreeTest, public ::testing::WithParamInterface<TreeCase> { };

} // namespace

// A delete the store took whose reply is lost: the list is read, the item is
// shown gone, and nobody is told it failed. One the store did not take: the
// failure, named for what was deleted.
TEST_P(LostDeleteTest, ALostDeleteReplyIsFollowedByWhatTheListShows)
{
    const TreeCase& c = GetParam();
    for (const bool container : { false, true })
        for (const bool taken : { true, false }) {
            SCOPED_TRACE(std::string(container ? "container, " : "item, ") + (taken ? "taken" : "not taken"));
            const int id = container ? c.goneContainer : c.gone;
            const char* path = container ? c.containerDelete : c.itemDelete;
            const QString failure = c.kind == TreeKind::Db
                ? (container ? QStringLiteral("删除数据库失败") : QStringLiteral("删除表失败"))
                : (container ? QStringLiteral("删除文件夹失败") : QStringLiteral("删除需求失败"));
            restoreLists();
            TFormMain& w = showTree(c.page, c.tree);
            TProjectTree* tree = w.*(c.tree);
            clickSelects(tree, node(tree, container, id));
            if (taken)
                service.setBackend([this, path](const testservice::LoggedRequest& r) -> std::optional<Reply> {
                    std::optional<Reply> reply = store.handle(r);
                    if (r.path() == QByteArray("/tarnwick/") + path)
                        return closedWithoutReply();
                    return reply;
                });
            else
                service.scriptOnce(Listener::Project, QByteArray("/tarnwick/") + path, closedWithoutReply());
            dialogs.clear();
            dialogs.answerYes();
            pressDelete(tree);
            EXPECT_EQ(sent(path).size(), 1u);
            if (taken) {
                EXPECT_TRUE(toldBesidesQuestion().isEmpty()) << toldBesidesQuestion().join(' ').toStdString();
                EXPECT_EQ(node(tree, container, id), nullptr);
            } else {
                EXPECT_EQ(toldBesidesQuestion(), QStringList { failure });
                EXPECT_EQ(tree->Selected(), node(tree, container, id));
            }
            EXPECT_EQ(treebuild::placement(*tree), storedTreePlacement(c.kind, c.list));
            EXPECT_TRUE(w.treeShowsHeldList(c.kind));
            store.attach(service);
            window.reset();
            service.clearLog();
            dialogs.clear();
        }
}

INSTANTIATE_TEST_SUITE_P(Trees, LostDeleteTest, ::testing::ValuesIn(kTrees),
    [](const ::testing::TestParamInfo<TreeCase>& i) { return std::string(i.param.name); });

namespace {

class NotesRootPressTest : public MarkedTreeTest { };

} // namespace

// A right press on a notes root makes it the popup's target whether or not a
// node was selected before: 添加子文件夹 then stores the folder in the space
// pressed, below that root, and 添加文件夹 (a folder of the project's notes)
// is not offered.
TEST_F(NotesRootPressTest, ARightPressOnARootMakesItThePopupsTarget)
{
    struct Case {
        int root;
        const char* project;
        bool selectedBefore;
    };
    const Case cases[] = {
        { 999999998, "pm000000000000000000", false },
        { 999999998, "pm000000000000000000", true },
        { 999999999, "pm000000000000000001", false },
        { 999999999, "pm000000000000000001", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.root) + (c.selectedBefore ? " after a selection" : " on nothing"));
        TFormMain& w = showTree(6, &TFormMain::TreeViewNotes);
        w.gNotesPublic = QStringLiteral("1");
        TProjectTree* tree = w.TreeViewNotes;
        if (c.selectedBefore)
            clickSelects(tree, node(tree, true, 71));
        else
            tree->setSelected(nullptr);
        QTreeWidgetItem* root = treebuild::topNode(*tree, c.root);
        ASSERT_NE(root, nullptr);
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, tree->labelRect(root).center());
        EXPECT_EQ(tree->Selected(), root);
        auto* menu = w.findChild<QMenu*>(QStringLiteral("PopupMenuNotes"));
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        auto* folder = w.findChild<QAction*>(QStringLiteral("NNewNotesFolder"));
        auto* sub = w.findChild<QAction*>(QStringLiteral("NNewSubNotesFolder"));
        ASSERT_TRUE(folder && sub);
        EXPECT_FALSE(folder->isVisible());
        ASSERT_TRUE(sub->isVisible());

        service.clearLog();
        modal.then(fillAndOk({ { "EditName", QStringLiteral("草稿") } }));
        sub->trigger();
        std::vector<QString> news;
        for (const auto& r : service.requests())
            if (r.path() == QByteArray("/qzmanage/NotesFolderNew"))
                news.push_back(QString::fromUtf8(r.body));
        ASSERT_EQ(news.size(), 1u);
        EXPECT_TRUE(news[0].contains(QStringLiteral("projectid=") + c.project)) << news[0].toStdString();
        EXPECT_TRUE(news[0].contains(QStringLiteral("pareantid=%1").arg(c.root))) << news[0].toStdString();
        window.reset();
        dialogs.clear();
    }
}

namespace {

class NotesRootDropTest : public MarkedTreeTest { };

} // namespace

// A notes folder dropped onto a notes root, the move stored and answered
// without its place: the read shows the folder below that root, selected, and
// nobody is told the move failed.
TEST_F(NotesRootDropTest, AFolderDroppedOntoARootIsShownThereAndNotToldFailed)
{
    const auto enc = [](const char* name) { return testservice::Store::encode(std::string(name)); };
    auto* project = store.project(testservice::demo::kProjectCode);
    project->lists[QStringLiteral("NotesFolderList")].push_back(Json { { "notesfolderid", "73" },
        { "pareantid", "71" }, { "notesfoldername", enc("草稿") }, { "notess", Json::array() } });
    store.sharedLists[QStringLiteral("pm000000000000000000/NotesFolderList")] = Json::array({
        Json { { "notesfolderid", "81" }, { "pareantid", "999999998" }, { "notesfoldername", enc("读书") },
            { "notess", Json::array() } },
        Json { { "notesfolderid", "83" }, { "pareantid", "81" }, { "notesfoldername", enc("摘录") },
            { "notess", Json::array() } },
    });
    answerMovesWithoutPlace();
    struct Case {
        int root;
        int folder;
    };
    const Case cases[] = { { 0, 73 }, { 999999998, 83 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        TFormMain& w = showTree(6, &TFormMain::TreeViewNotes);
        TProjectTree* tree = w.TreeViewNotes;
        QTreeWidgetItem* root = treebuild::topNode(*tree, c.root);
        ASSERT_NE(root, nullptr);
        if (c.root != 0) {
            clickSelects(tree, root);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->labelRect(root).center());
        }
        tree->expandAll();
        clickSelects(tree, node(tree, true, c.folder));
        service.clearLog();
        dialogs.clear();
        dropOnto(w, tree, treebuild::topNode(*tree, c.root), "child");
        std::size_t moves = 0;
        for (const auto& r : service.requests())
            moves += r.path() == QByteArray("/qzmanage/NotesFolderChangeParent");
        EXPECT_EQ(moves, 1u);
        QTreeWidgetItem* moved = node(tree, true, c.folder);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->parent(), treebuild::topNode(*tree, c.root));
        EXPECT_EQ(tree->Selected(), moved);
        EXPECT_TRUE(told().isEmpty()) << told().join(' ').toStdString();
        EXPECT_TRUE(w.treeShowsHeldList(TreeKind::Notes));
        window.reset();
    }
}

namespace {

class ContainerDeleteTest : public MarkedTreeTest, public ::testing::WithParamInterface<TreeCase> { };

} // namespace

// Another user moved an item into a database or folder since the tree was
// read (the tree is not marked): its delete reads the tree first, deletes
// nothing, shows what the store holds there and says so; a second delete,
// on what the user now sees, deletes it.
TEST_P(ContainerDeleteTest, AContainerThatHoldsWhatTheTreeDidNotShowIsNotDeleted)
{
    const TreeCase& c = GetParam();
    TFormMain& w = showTree(c.page, c.tree);
    TProjectTree* tree = w.*(c.tree);
    clickSelects(tree, node(tree, true, c.markTarget));
    ASSERT_NO_FATAL_FAILURE(moveInStore(storedTree(c), c.markDragged, c.markTarget));
    service.clearLog();
    dialogs.clear();
    dialogs.answerYes();
    pressDelete(tree);
    EXPECT_TRUE(sent(c.containerDelete).empty());
    EXPECT_EQ(dialogs.pendingAnswers(), 1u); // nothing asked
    EXPECT_EQ(toldBesidesQuestion(), QStringList { kChangedBelow });
    EXPECT_EQ(treebuild::placement(*tree), storedTreePlacement(c.kind, c.list));
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(TProjectTree::nodeData(tree->Selected()), c.markTarget);

    dialogs.clear();
    dialogs.answerYes();
    pressDelete(tree);
    EXPECT_EQ(sent(c.containerDelete).size(), 1u);
    EXPECT_EQ(node(tree, true, c.markTarget), nullptr);
    EXPECT_EQ(treebuild::placement(*tree), storedTreePlacement(c.kind, c.list));
}

INSTANTIATE_TEST_SUITE_P(Trees, ContainerDeleteTest, ::testing::ValuesIn(kTrees),
    [](const ::testing::TestParamInfo<TreeCase>& i) { return std::string(i.param.name); });
