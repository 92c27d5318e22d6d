// The requirement and notes trees, like the other trees, show what the store
// holds after a drop their held list cannot follow: they are read again, the
// moved node stays selected where the service put it, and a delete that
// follows reaches only what the tree shows. A click that leaves nothing
// selected leaves the page recording nothing. Each case is a user's sequence
// through the real windows, checked on the wire and in the store.
#include "TreeChangeFixture.h"

#include "controls/ProjectTree.h"
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeOps.h"
#include "mainwindow/TreeQueries.h"

#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

using testservice::Listener;
using testservice::Reply;
using treerules::TreeKind;
using Json = nlohmann::ordered_json;

const char kPrivateNotes[] = "pm000000000000000000/NotesFolderList";

// How the service's answer or the held list keeps the tree from following.
enum class Breakage {
    NoPlace, // the move is stored, its answer lacks "newOrderNumber"
    LacksMember, // the moved entry of the held list lacks a member
};

struct DropCase {
    const char* name;
    int page;
    TProjectTree* TFormMain::*tree;
    TreeKind kind;
    Listener listener;
    const char* list; // the list read again
    bool container; // a folder is dragged
    int dragged;
    int target; // the folder dropped onto
    int notesRoot;
    Breakage breakage;
    const char* lacking; // the member erased for LacksMember
    const char* deleteCommand; // 删除 of the target folder
};

const DropCase kDropCases[] = {
    { "requirement entry lacking a member", 0, &TFormMain::TreeViewRequirement, TreeKind::Requirement,
        Listener::Project, "RequirementFolderList", false, 601, 62, 0, Breakage::LacksMember, "version",
        "NDeleteRequirementFolder" },
    { "requirement folder answered without its place", 0, &TFormMain::TreeViewRequirement,
        TreeKind::Requirement, Listener::Project, "RequirementFolderList", true, 63, 62, 0, Breakage::NoPlace,
        "", "NDeleteRequirementFolder" },
    { "project note entry lacking a member", 6, &TFormMain::TreeViewNotes, TreeKind::Notes, Listener::Manage,
        "NotesFolderList", false, 701, 72, 0, Breakage::LacksMember, "content", "NDeleteNotesFolder" },
    { "personal note answered without its place", 6, &TFormMain::TreeViewNotes, TreeKind::Notes,
        Listener::Manage, "NotesFolderList", false, 801, 82, 999999998, Breakage::NoPlace, "",
        "NDeleteNotesFolder" },
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentTreesFollowTest : public TreeChangeFixture {
protected:
    void SetUp() override
    {
        TreeChangeFixture::SetUp();
        auto* project = store.project(testservice::demo::kProjectCode);
        const auto enc = [](const char* name) { return testservice::Store::encode(std::string(name)); };
        // A second top folder of requirements, and of project notes.
        project->lists[QStringLiteral("RequirementFolderList")].push_back(
            Json { { "requirementfolderid", "63" }, { "pareantid", "0" },
                { "requirementfoldername", enc("接口文档") },
                { "requirements",
                    Json::array({ Json { { "requirementid", "604" }, { "requirementcode", "" },
                        { "requirementname", enc("登录接口") }, { "content", "" }, { "version", "1" },
                        { "base", "0" }, { "basetime", "" } } }) } });
        project->lists[QStringLiteral("NotesFolderList")].push_back(Json { { "notesfolderid", "72" },
            { "pareantid", "0" }, { "notesfoldername", enc("周报") }, { "notess", Json::array() } });
        // The personal notes: two folders, a note in the first.
        store.sharedLists[QString::fromLatin1(kPrivateNotes)] = Json::array({
            Json { { "notesfolderid", "81" }, { "pareantid", "999999998" },
                { "notesfoldername", enc("读书") },
                { "notess",
                    Json::array({ Json {
                        { "notesid", "801" }, { "notesname", enc("摘录") }, { "content", "" } } }) } },
            Json { { "notesfolderid", "82" }, { "pareantid", "999999998" },
                { "notesfoldername", enc("旅行") }, { "notess", Json::array() } },
        });
    }

    static QString prefix(Listener l) { return l == Listener::Manage ? "/qzmanage/" : "/tarnwick/"; }

    std::vector<QString> sentTo(Listener l, const char* path) const
    {
        std::vector<QString> out;
        for (const auto& r : service.requests())
            if (r.path() == (prefix(l) + QString::fromLatin1(path)).toUtf8())
                out.push_back(QString::fromUtf8(r.body));
        return out;
    }

    // The ids of the folders open in the tree (below notes root `root`).
    static QList<int> openFolders(TProjectTree* tree, int root)
    {
        QList<int> open;
        for (QTreeWidgetItem* n : tree->allNodes())
            if (TProjectTree::isContainer(n) && n->isExpanded()
                && (root < 0 || (n->parent() && TProjectTree::nodeData(treequery::topAncestor(n)) == root)))
                open << TProjectTree::nodeData(n);
        std::sort(open.begin(), open.end());
        return open;
    }

    // The list the store holds now for what the tree shows.
    QStringList storedPlacement(const DropCase& c)
    {
        Json list;
        if (c.notesRoot == 999999998)
            list = store.sharedLists[QString::fromLatin1(kPrivateNotes)];
        else
            list = storedList(c.list);
        return treebuild::heldPlacement(c.kind, Json { { "data", list } }, c.notesRoot);
    }

    static QStringList shownPlacement(TFormMain& w, const DropCase& c)
    {
        TProjectTree* tree = w.*(c.tree);
        if (c.kind != TreeKind::Notes)
            return treebuild::placement(*tree);
        return treebuild::placement(*tree, treebuild::topNode(*tree, c.notesRoot));
    }

    // The window on the case's page, its tree read (the personal root by its
    // double-click), the dragged node clicked and the case's breakage set up.
    TFormMain& openFor(const DropCase& c)
    {
        TFormMain& w = showPage(c.page);
        TProjectTree* tree = w.*(c.tree);
        if (c.notesRoot == 999999998) {
            QTreeWidgetItem* root = treebuild::topNode(*tree, c.notesRoot);
            clickOn(tree, root);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->labelRect(root).center());
        }
        tree->expandAll();
        clickOn(tree, node(tree, c.container, c.dragged, c.kind == TreeKind::Notes ? c.notesRoot : -1));
        if (c.breakage == Breakage::NoPlace) {
            answerMovesWithoutPlace();
        } else {
            Json& list = *treeops::treeCache(w, c.kind, tree->Selected());
            for (Json& folder : list["data"])
                for (Json& entry : folder[c.kind == TreeKind::Notes ? "notess" : "requirements"])
                    if (entry.value(c.kind == TreeKind::Notes ? "notesid" : "requirementid", std::string())
                        == std::to_string(c.dragged))
                        entry.erase(c.lacking);
        }
        return w;
    }

    void dropOnTarget(TFormMain& w, const DropCase& c)
    {
        TProjectTree* tree = w.*(c.tree);
        dropOnto(w, tree, node(tree, true, c.target, c.kind == TreeKind::Notes ? c.notesRoot : -1));
    }
};

} // namespace

namespace {

class DocumentDropTest : public DocumentTreesFollowTest, public ::testing::WithParamInterface<DropCase> { };

class DocumentDropFailedReadTest : public DocumentTreesFollowTest,
                                   public ::testing::WithParamInterface<std::tuple<DropCase, int>> { };

std::string caseName(const DropCase& c)
{
    std::string out;
    for (const char* p = c.name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

} // namespace

// The drop is stored: the tree is read again and shows the moved node under
// the folder it was dropped on, selected, with nothing said; 删除 of that
// folder then takes with it just what the tree showed in it.
TEST_P(DocumentDropTest, ADropTheHeldListCannotFollowIsReadAgain)
{
    const DropCase& c = GetParam();
    TFormMain& w = openFor(c);
    TProjectTree* tree = w.*(c.tree);
    const QByteArray listPath = (prefix(c.listener) + c.list).toUtf8();
    const int reads = hits(listPath.constData());
    const int root = c.kind == TreeKind::Notes ? c.notesRoot : -1;
    const QList<int> open = openFolders(tree, root);
    ASSERT_FALSE(open.isEmpty());
    dialogs.clear();
    dropOnTarget(w, c);
    EXPECT_GT(hits(listPath.constData()), reads);
    // The folders the user had open are open still.
    EXPECT_EQ(openFolders(tree, root), open);
    QTreeWidgetItem* moved = node(tree, c.container, c.dragged, root);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(TProjectTree::nodeData(moved->parent()), c.target);
    EXPECT_EQ(tree->Selected(), moved);
    EXPECT_TRUE(told().isEmpty()) << told().join(' ').toStdString();
    EXPECT_EQ(shownPlacement(w, c), storedPlacement(c));
    EXPECT_TRUE(w.treeShowsHeldList(c.kind));

    // 删除 of the folder the node was dropped on.
    clickOn(tree, node(tree, true, c.target, root));
    dialogs.answerYes();
    trigger(c.deleteCommand);
    EXPECT_EQ(node(tree, c.container, c.dragged), nullptr);
    EXPECT_EQ(shownPlacement(w, c), storedPlacement(c));
    EXPECT_TRUE(w.treeShowsHeldList(c.kind));
}

INSTANTIATE_TEST_SUITE_P(Trees, DocumentDropTest, ::testing::ValuesIn(kDropCases),
    [](const ::testing::TestParamInfo<DropCase>& i) { return caseName(i.param); });

// The read after such a drop fails: the tree and the page stay as they were
// and the user is told. A delete that follows first reads the tree again and
// sends nothing while that read fails. Once read, the folder holds what the
// tree did not show when the user chose it: nothing is deleted, the tree
// shows the folder as stored and the user is told; a second delete, on what
// the user now sees, deletes it.
TEST_P(DocumentDropFailedReadTest, AFailedReadAfterTheDropKeepsTheTreeAndGuardsTheDelete)
{
    const DropCase& c = std::get<0>(GetParam());
    const FailedRead f = failedReads()[std::get<1>(GetParam())];
    TFormMain& w = openFor(c);
    TProjectTree* tree = w.*(c.tree);
    const int root = c.kind == TreeKind::Notes ? c.notesRoot : -1;
    const QByteArray listPath = (prefix(c.listener) + c.list).toUtf8();
    const QStringList before = shownPlacement(w, c);
    const QString pagesKey = w.selectedDocumentKey(c.kind == TreeKind::Requirement);
    dialogs.clear();
    service.scriptOnce(c.listener, listPath, f.reply);
    dropOnTarget(w, c);
    EXPECT_EQ(shownPlacement(w, c), before);
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(TProjectTree::nodeData(tree->Selected()), c.dragged);
    EXPECT_EQ(w.selectedDocumentKey(c.kind == TreeKind::Requirement), pagesKey);
    EXPECT_FALSE(told().isEmpty());

    // 删除 of the folder while its read fails again: nothing is sent.
    clickOn(tree, node(tree, true, c.target, root));
    dialogs.clear();
    service.clearLog();
    service.scriptOnce(c.listener, listPath, f.reply);
    dialogs.answerYes();
    trigger(c.deleteCommand);
    const char* deletePath = c.kind == TreeKind::Notes ? "NotesFolderDelete" : "RequirementFolderDelete";
    EXPECT_TRUE(sentTo(c.listener, deletePath).empty());
    EXPECT_EQ(dialogs.pendingAnswers(), 1u); // nothing asked
    EXPECT_FALSE(told().isEmpty());

    // Read now: the folder holds the moved node, which the user did not see
    // there. Nothing is deleted; the tree shows it, and the user is told.
    dialogs.clear();
    dialogs.answerYes();
    trigger(c.deleteCommand);
    EXPECT_TRUE(sentTo(c.listener, deletePath).empty());
    EXPECT_EQ(dialogs.pendingAnswers(), 1u); // nothing asked
    EXPECT_EQ(told(), QStringList { QStringLiteral("所选节点下的内容已被修改，请查看后重新选择！") });
    EXPECT_EQ(shownPlacement(w, c), storedPlacement(c));
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(TProjectTree::nodeData(tree->Selected()), c.target);
    QTreeWidgetItem* shownMoved = node(tree, c.container, c.dragged, root);
    ASSERT_NE(shownMoved, nullptr);
    EXPECT_EQ(TProjectTree::nodeData(shownMoved->parent()), c.target);

    // The user, having seen it, deletes the folder again.
    dialogs.clear();
    dialogs.answerYes();
    trigger(c.deleteCommand);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    EXPECT_EQ(sentTo(c.listener, deletePath).size(), 1u);
    EXPECT_EQ(node(tree, c.container, c.dragged), nullptr);
    EXPECT_EQ(shownPlacement(w, c), storedPlacement(c));
    EXPECT_TRUE(w.treeShowsHeldList(c.kind));
}

INSTANTIATE_TEST_SUITE_P(Trees, DocumentDropFailedReadTest,
    ::testing::Combine(::testing::ValuesIn(kDropCases), ::testing::Range(0, 3)),
    [](const ::testing::TestParamInfo<std::tuple<DropCase, int>>& i) {
        return caseName(std::get<0>(i.param)) + "_" + std::to_string(std::get<1>(i.param));
    });

namespace {

struct StoredMoveCase {
    const char* name;
    int page;
    TProjectTree* TFormMain::*tree;
    TreeKind kind;
    int dragged;
    int target;
    Breakage breakage;
};

void PrintTo(const StoredMoveCase& c, std::ostream* os)
{
    *os << c.name;
}

const StoredMoveCase kStoredMoveCases[] = {
    { "table_without_its_place", 1, &TFormMain::TreeViewDb, TreeKind::Db, 104, 11, Breakage::NoPlace },
    { "table_entry_lacking_a_member", 1, &TFormMain::TreeViewDb, TreeKind::Db, 104, 11,
        Breakage::LacksMember },
    { "interface_without_its_place", 2, &TFormMain::TreeViewInterface, TreeKind::Interface, 201, 23,
        Breakage::NoPlace },
};

class StoredMoveTest : public DocumentTreesFollowTest,
                       public ::testing::WithParamInterface<StoredMoveCase> { };

} // namespace

// A move of a table or an interface that is stored but answered without its
// place, or whose held entry lacks a member: after the read the moved item is
// still selected and shown, and nobody is told the stored move failed.
TEST_P(StoredMoveTest, TheMovedItemStaysSelectedAndShown)
{
    const StoredMoveCase& c = GetParam();
    TFormMain& w = openOn(c.page, c.tree, c.dragged);
    TProjectTree* tree = w.*(c.tree);
    if (c.breakage == Breakage::NoPlace)
        answerMovesWithoutPlace();
    else
        (*w.gJsonDb)["data"][1]["tables"][0].erase("position");
    dialogs.clear();
    dropOnto(w, tree, node(tree, true, c.target));
    QTreeWidgetItem* moved = item(tree, c.dragged);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(TProjectTree::nodeData(moved->parent()), c.target);
    EXPECT_EQ(tree->Selected(), moved);
    if (c.kind == TreeKind::Db)
        EXPECT_EQ(w.shownTableId(), c.dragged);
    else
        EXPECT_EQ(w.shownInterfaceId(), QString::number(c.dragged));
    EXPECT_TRUE(told().isEmpty()) << told().join(' ').toStdString();
    EXPECT_TRUE(w.treeShowsHeldList(c.kind));
}

INSTANTIATE_TEST_SUITE_P(Trees, StoredMoveTest, ::testing::ValuesIn(kStoredMoveCases),
    [](const ::testing::TestParamInfo<StoredMoveCase>& i) { return std::string(i.param.name); });

// A Ctrl+click on the selected node leaves nothing selected: the page then
// records nothing, and 增加 stores nothing in the item of before.
TEST_F(DocumentTreesFollowTest, ACtrlClickThatEmptiesTheSelectionEmptiesThePage)
{
    {
        SCOPED_TRACE("database page");
        TFormMain& w = openOn(1, &TFormMain::TreeViewDb, 101);
        ASSERT_EQ(w.shownTableId(), 101);
        clickOn(w.TreeViewDb, item(w.TreeViewDb, 101), Qt::ControlModifier);
        EXPECT_EQ(w.TreeViewDb->Selected(), nullptr);
        EXPECT_EQ(w.shownTableId(), 0);
        const Json userFields = storedList("FieldsList/101");
        service.clearLog();
        modal.then(fillAndOk({ { "EditCode", "nick" }, { "EditName", "昵称" } }));
        trigger("NNewGridDb");
        if (dialog)
            delete dialog.data();
        EXPECT_TRUE(sent("FieldsNew").empty());
        EXPECT_EQ(storedList("FieldsList/101"), userFields);
        dialogs.clear();
        window.reset();
    }
    {
        SCOPED_TRACE("mock tab");
        TFormMain& w = openOn(2, &TFormMain::TreeViewInterface, 201);
        w.PageControlParam->setCurrentIndex(6);
        ASSERT_EQ(w.shownMockInterfaceId(), "201");
        clickOn(w.TreeViewInterface, item(w.TreeViewInterface, 201), Qt::ControlModifier);
        EXPECT_EQ(w.TreeViewInterface->Selected(), nullptr);
        EXPECT_TRUE(w.shownInterfaceId().isEmpty());
        EXPECT_TRUE(w.shownMockInterfaceId().isEmpty());
        const Json login = storedList("InterfacesDebugList/201");
        service.clearLog();
        modal.then(fillAndOk({ { "EditName", "新回复" }, { "EditExpressions", "a=1" } }));
        trigger("MenuItem47");
        if (dialog)
            delete dialog.data();
        EXPECT_TRUE(sent("InterfacesDebugNew").empty());
        EXPECT_EQ(storedList("InterfacesDebugList/201"), login);
        dialogs.clear();
        window.reset();
    }
}

// A folder made under the personal root before that root was read: the root
// is read, and the tree shows the new folder as the list it holds has it.
TEST_F(DocumentTreesFollowTest, AFolderMadeUnderAnUnreadNotesRootIsShownFromItsList)
{
    TFormMain& w = showPage(6);
    TProjectTree* tree = w.TreeViewNotes;
    QTreeWidgetItem* root = treebuild::topNode(*tree, 999999998);
    clickOn(tree, root);
    ASSERT_EQ(tree->Selected(), root);
    ASSERT_EQ(root->childCount(), 0);
    modal.then(fillAndOk({ { "EditName", "新文件夹" } }));
    trigger("NNewSubNotesFolder");
    if (dialog)
        delete dialog.data();
    const int id = w.newNotesFolderId;
    ASSERT_GT(id, 0);
    QTreeWidgetItem* made = node(tree, true, id, 999999998);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tree->Selected(), made);
    ASSERT_TRUE(w.gJsonNotesFolderPrivate);
    EXPECT_TRUE(w.treeShowsHeldList(TreeKind::Notes));
    // The root shows all it holds, the earlier folders too.
    EXPECT_NE(node(tree, true, 81, 999999998), nullptr);
    EXPECT_NE(node(tree, true, 82, 999999998), nullptr);
}

namespace {

class StoredMoveFailedReadTest : public DocumentTreesFollowTest,
                                 public ::testing::WithParamInterface<int> { };

} // namespace

// A table's stored move answered without its place, whose read fails: the
// tree and the page stay on the table where they showed it, the user is
// told, and 删除 of the database it went to sends nothing while the tree
// cannot be read.
TEST_P(StoredMoveFailedReadTest, TheTreeAndThePageStayAndNothingIsDeleted)
{
    const FailedRead f = failedReads()[GetParam()];
    TFormMain& w = openOn(1, &TFormMain::TreeViewDb, 104);
    answerMovesWithoutPlace();
    service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", f.reply);
    dialogs.clear();
    QTreeWidgetItem* business = nullptr;
    for (int i = 0; i < w.TreeViewDb->topLevelItemCount(); ++i)
        if (TProjectTree::nodeData(w.TreeViewDb->topLevelItem(i)) == 11)
            business = w.TreeViewDb->topLevelItem(i);
    ASSERT_NE(business, nullptr);
    dropOnto(w, w.TreeViewDb, business);
    QTreeWidgetItem* log = item(w.TreeViewDb, 104);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(TProjectTree::nodeData(log->parent()), 12);
    EXPECT_EQ(w.TreeViewDb->Selected(), log);
    EXPECT_EQ(w.shownTableId(), 104);
    EXPECT_FALSE(told().isEmpty());

    clickOn(w.TreeViewDb, business);
    dialogs.clear();
    service.clearLog();
    service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", f.reply);
    dialogs.answerYes();
    trigger("NDeleteDatabase");
    EXPECT_TRUE(sent("DatabaseDelete").empty());
    EXPECT_EQ(dialogs.pendingAnswers(), 1u); // nothing asked
}

INSTANTIATE_TEST_SUITE_P(Trees, StoredMoveFailedReadTest, ::testing::Range(0, 3));

// The service keeps the personal notes apart: a move names the open project
// whatever the note space, and is taken where the moved node is; a delete
// reaches a note space only when it names it.
TEST_F(DocumentTreesFollowTest, ANoteSpaceTakesADeleteOnlyWhenItIsNamed)
{
    openDemoProjectLoaded();
    const auto holdsFolder82 = [this] {
        for (const Json& folder : store.sharedLists[QString::fromLatin1(kPrivateNotes)])
            if (folder.value("notesfolderid", std::string()) == "82")
                return true;
        return false;
    };
    EXPECT_EQ(FormHttp->NotesFolderChangeParent("82", "81", "81", "max"), "ok");
    EXPECT_NE(FormHttp->NotesFolderDelete(testservice::demo::kProjectCode, "82"), "ok");
    EXPECT_TRUE(holdsFolder82());
    EXPECT_EQ(FormHttp->NotesFolderDelete("pm000000000000000000", "82"), "ok");
    EXPECT_FALSE(holdsFolder82());
}
