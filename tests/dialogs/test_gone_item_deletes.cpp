// A delete of an item another user removed from the store, on a tree that
// was not known to be out of date: the service answers that the object does
// not exist, the tree is read and shows what is stored, and the user is told
// the item is gone. A read of a tree's list that fails, wherever it is made
// (刷新, a notes root's double-click), leaves the tree to be read before its
// next change. Each case is a user's sequence through the real window,
// checked on the wire and in the store.
#include "TreeChangeFixture.h"

#include "controls/ProjectTree.h"
#include "mainwindow/TreeBuilders.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

using testservice::Listener;
using testservice::Reply;
using treerules::TreeKind;
using GoneJson = nlohmann::ordered_json;

const QString kGoneText = QStringLiteral("对象不存在！");

// One delete of each tree: the page, the tree, the list the tree is built
// from, the delete sent, and the node deleted (a folder, or an item).
struct GoneDeleteCase {
    const char* name;
    int page;
    TProjectTree* TFormMain::*tree;
    TreeKind kind;
    Listener listener;
    const char* list;
    const char* deleteOp;
    const char* idKey;
    int id;
    bool folder; // a node with picture 0
};

const GoneDeleteCase kGoneDeletes[] = {
    { "database", 1, &TFormMain::TreeViewDb, TreeKind::Db, Listener::Project, "DatabaseList",
        "DatabaseDelete", "databaseid", 12, true },
    { "table", 1, &TFormMain::TreeViewDb, TreeKind::Db, Listener::Project, "DatabaseList", "TableDelete",
        "tableid", 102, false },
    { "interface_folder", 2, &TFormMain::TreeViewInterface, TreeKind::Interface, Listener::Project,
        "InterfacesFolderList", "InterfacesFolderDelete", "folderid", 23, true },
    { "interface", 2, &TFormMain::TreeViewInterface, TreeKind::Interface, Listener::Project,
        "InterfacesFolderList", "InterfacesDelete", "interfaceid", 202, false },
    { "dictionary", 3, &TFormMain::TreeViewDictionary, TreeKind::Dictionary, Listener::Project,
        "DataDictionaryList", "DataDictionaryDelete", "datadictionaryid", 32, false },
    { "requirement_folder", 0, &TFormMain::TreeViewRequirement, TreeKind::Requirement, Listener::Project,
        "RequirementFolderList", "RequirementFolderDelete", "requirementfolderid", 62, true },
    { "requirement", 0, &TFormMain::TreeViewRequirement, TreeKind::Requirement, Listener::Project,
        "RequirementFolderList", "RequirementDelete", "requirementid", 602, false },
    { "notes_folder", 6, &TFormMain::TreeViewNotes, TreeKind::Notes, Listener::Manage, "NotesFolderList",
        "NotesFolderDelete", "notesfolderid", 71, true },
    { "note", 6, &TFormMain::TreeViewNotes, TreeKind::Notes, Listener::Manage, "NotesFolderList",
        "NotesDelete", "notesid", 701, false },
};

void PrintTo(const GoneDeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray gonePath(Listener listener, const char* op)
{
    return testservice::listenerPrefix(listener) + op;
}

class GoneItemFixture : public TreeChangeFixture {
protected:
    // Another user deletes the entry `key` = `id` from a stored list: a
    // folder of it, or an item of one of its folders.
    static bool eraseStored(GoneJson& list, const char* key, int id)
    {
        const std::string sid = std::to_string(id);
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->contains(key) && (*it)[key] == sid) {
                list.erase(it);
                return true;
            }
            for (auto& [member, value] : it->items())
                if (value.is_array() && eraseStored(value, key, id))
                    return true;
        }
        return false;
    }

    static QTreeWidgetItem* goneNode(TProjectTree* tree, bool folder, int id)
    {
        for (QTreeWidgetItem* n : tree->allNodes())
            if ((TProjectTree::nodeImage(n) == 0) == folder && TProjectTree::nodeData(n) == id)
                return n;
        return nullptr;
    }

    std::size_t sentTo(const QByteArray& path) const
    {
        std::size_t n = 0;
        for (const auto& r : service.requests())
            n += r.path() == path;
        return n;
    }

    // The tree's placement and the stored list's, for the project's notes
    // below their root.
    QStringList shownPlacement(TProjectTree* tree, TreeKind kind)
    {
        return treebuild::placement(*tree,
            kind == TreeKind::Notes ? treebuild::topNode(*tree, treerules::NotesProjectRoot) : nullptr);
    }

    // The delete of `c` reaches the service just after another user deleted
    // the same node: the store answers that it does not exist. The list read
    // after it answers `afterRead` when given.
    void goneOnTheWay(const GoneDeleteCase& c, std::optional<Reply> afterRead = std::nullopt)
    {
        const QByteArray deletePath = gonePath(c.listener, c.deleteOp);
        const QByteArray listPath = gonePath(c.listener, c.list);
        auto deleted = std::make_shared<bool>(false);
        service.setBackend([this, c, deletePath, listPath, afterRead, deleted](
                               const testservice::LoggedRequest& r) -> std::optional<Reply> {
            if (r.path() == deletePath && !*deleted) {
                *deleted = true;
                eraseStored(storedList(c.list), c.idKey, c.id);
            } else if (r.path() == listPath && *deleted && afterRead) {
                return afterRead;
            }
            return store.handle(r);
        });
    }
};

class GoneDeleteTest : public GoneItemFixture, public ::testing::WithParamInterface<GoneDeleteCase> { };

} // namespace

// The service answers that the node is gone: the tree is read and shows what
// is stored, the node gone and nothing selected in its place, and the user is
// told so; a second Delete asks nothing and sends nothing.
TEST_P(GoneDeleteTest, ADeleteAnsweredGoneShowsTheTreeAsStoredAndSaysSo)
{
    const GoneDeleteCase& c = GetParam();
    TFormMain& w = showTree(c.page, c.tree);
    TProjectTree* tree = w.*(c.tree);
    clickSelects(tree, goneNode(tree, c.folder, c.id));
    goneOnTheWay(c);
    const QByteArray deletePath = gonePath(c.listener, c.deleteOp);
    const QByteArray listPath = gonePath(c.listener, c.list);
    service.clearLog();
    dialogs.clear();
    dialogs.answerYes();
    pressDelete(tree);
    EXPECT_EQ(sentTo(deletePath), 1u);
    EXPECT_GE(sentTo(listPath), 1u);
    EXPECT_EQ(toldBesidesQuestion(), QStringList { kGoneText });
    EXPECT_EQ(goneNode(tree, c.folder, c.id), nullptr);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(shownPlacement(tree, c.kind), storedTreePlacement(c.kind, c.list));
    EXPECT_TRUE(w.treeShowsHeldList(c.kind));

    service.clearLog();
    dialogs.clear();
    dialogs.answerYes();
    pressDelete(tree);
    EXPECT_EQ(dialogs.pendingAnswers(), 1u); // nothing asked
    EXPECT_EQ(sentTo(deletePath), 0u);
}

// The read after the answer fails as well: the read's failure is told, the
// tree stays as shown, and the next Delete reads the tree before it asks.
TEST_P(GoneDeleteTest, AFailedReadAfterTheGoneAnswerKeepsTheTreeAndReadsBeforeTheNextDelete)
{
    const GoneDeleteCase& c = GetParam();
    const QByteArray deletePath = gonePath(c.listener, c.deleteOp);
    const QByteArray listPath = gonePath(c.listener, c.list);
    for (const FailedRead& bad : failedReads()) {
        SCOPED_TRACE(bad.name);
        restoreLists();
        store.attach(service);
        TFormMain& w = showTree(c.page, c.tree);
        TProjectTree* tree = w.*(c.tree);
        clickSelects(tree, goneNode(tree, c.folder, c.id));
        const QStringList shown = shownPlacement(tree, c.kind);
        goneOnTheWay(c, bad.reply);
        service.clearLog();
        dialogs.clear();
        dialogs.answerYes();
        pressDelete(tree);
        EXPECT_EQ(sentTo(deletePath), 1u);
        const QStringList toldNow = toldBesidesQuestion();
        EXPECT_EQ(toldNow.size(), 1) << toldNow.join(' ').toStdString();
        EXPECT_FALSE(toldNow.contains(kGoneText)) << toldNow.join(' ').toStdString();
        EXPECT_EQ(shownPlacement(tree, c.kind), shown);

        // Still to be read: the next Delete reads first and, the node now
        // shown gone, asks nothing.
        store.attach(service);
        service.clearLog();
        dialogs.clear();
        dialogs.answerYes();
        pressDelete(tree);
        EXPECT_GE(sentTo(listPath), 1u);
        EXPECT_EQ(sentTo(deletePath), 0u);
        EXPECT_EQ(dialogs.pendingAnswers(), 1u);
        EXPECT_EQ(toldBesidesQuestion(), QStringList { kGoneText });
        EXPECT_EQ(shownPlacement(tree, c.kind), storedTreePlacement(c.kind, c.list));
        window.reset();
        service.clearLog();
        dialogs.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, GoneDeleteTest, ::testing::ValuesIn(kGoneDeletes),
    [](const ::testing::TestParamInfo<GoneDeleteCase>& i) { return std::string(i.param.name); });

namespace {

class FailedTreeReadTest : public GoneItemFixture, public ::testing::WithParamInterface<GoneDeleteCase> { };

// The item delete of each tree.
std::vector<GoneDeleteCase> itemDeletes()
{
    std::vector<GoneDeleteCase> out;
    for (const GoneDeleteCase& c : kGoneDeletes)
        if (!c.folder)
            out.push_back(c);
    return out;
}

} // namespace

// 刷新 whose read fails keeps the tree as shown; the next Delete on an item
// reads the tree before it asks. Another user's delete of that item meanwhile
// is then told, and nothing is sent.
TEST_P(FailedTreeReadTest, AFailedRefreshThenDeleteReadsFirst)
{
    const GoneDeleteCase& c = GetParam();
    const QByteArray deletePath = gonePath(c.listener, c.deleteOp);
    const QByteArray listPath = gonePath(c.listener, c.list);
    for (const FailedRead& bad : failedReads()) {
        SCOPED_TRACE(bad.name);
        restoreLists();
        TFormMain& w = showTree(c.page, c.tree);
        TProjectTree* tree = w.*(c.tree);
        clickSelects(tree, goneNode(tree, c.folder, c.id));
        const QStringList shown = shownPlacement(tree, c.kind);
        service.scriptOnce(c.listener, listPath, bad.reply);
        dialogs.clear();
        auto* refresh = w.findChild<QToolButton*>(QStringLiteral("SpeedButtonRefreshPage"));
        ASSERT_NE(refresh, nullptr);
        refresh->click();
        EXPECT_FALSE(told().isEmpty());
        ASSERT_EQ(shownPlacement(tree, c.kind), shown);
        ASSERT_NE(goneNode(tree, c.folder, c.id), nullptr);
        clickSelects(tree, goneNode(tree, c.folder, c.id));

        ASSERT_TRUE(eraseStored(storedList(c.list), c.idKey, c.id));
        service.clearLog();
        dialogs.clear();
        dialogs.answerYes();
        pressDelete(tree);
        EXPECT_GE(sentTo(listPath), 1u);
        EXPECT_EQ(sentTo(deletePath), 0u);
        EXPECT_EQ(dialogs.pendingAnswers(), 1u); // nothing asked
        EXPECT_EQ(toldBesidesQuestion(), QStringList { kGoneText });
        EXPECT_EQ(tree->Selected(), nullptr);
        window.reset();
        service.clearLog();
        dialogs.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, FailedTreeReadTest, ::testing::ValuesIn(itemDeletes()),
    [](const ::testing::TestParamInfo<GoneDeleteCase>& i) { return std::string(i.param.name); });

namespace {

class FailedNotesRootLoadTest : public GoneItemFixture { };

} // namespace

// A notes root's double-click load that fails marks that root alike: Delete
// on a note below it reads first, then asks.
TEST_F(FailedNotesRootLoadTest, AFailedNotesRootLoadThenDeleteReadsFirst)
{
    const GoneDeleteCase& c = kGoneDeletes[std::size(kGoneDeletes) - 1];
    ASSERT_EQ(c.kind, TreeKind::Notes);
    ASSERT_FALSE(c.folder);
    const QByteArray listPath = gonePath(c.listener, c.list);
    TFormMain& w = showTree(c.page, c.tree);
    TProjectTree* tree = w.*(c.tree);
    QTreeWidgetItem* root = treebuild::topNode(*tree, treerules::NotesProjectRoot);
    ASSERT_NE(root, nullptr);
    clickSelects(tree, root);
    service.scriptOnce(c.listener, listPath, closedWithoutReply());
    dialogs.clear();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->labelRect(root).center());
    EXPECT_FALSE(told().isEmpty());
    tree->expandAll();
    clickSelects(tree, goneNode(tree, c.folder, c.id));
    const int reads = hits(listPath.constData());
    service.clearLog();
    dialogs.clear();
    dialogs.answerNo();
    pressDelete(tree);
    EXPECT_GT(hits(listPath.constData()), reads);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u); // asked after the read
    EXPECT_EQ(sentTo(gonePath(c.listener, c.deleteOp)), 0u);
}

namespace {

// A save from a tree's dialog whose item, or the container it goes into,
// another user deleted while the dialog was open.
struct GoneSaveCase {
    const char* name;
    int page;
    TProjectTree* TFormMain::*tree;
    TreeKind kind;
    const char* list;
    const char* idKey;
    int id;
    bool folder;
    std::function<void(TFormMain&)> launch;
    const char* writeOp;
    std::vector<std::pair<const char*, QString>> typed; // line edits
    QString failure; // the dialog's own text for the reply
};

std::vector<GoneSaveCase> goneSaves()
{
    const QString n = QStringLiteral("new");
    const QString e = QStringLiteral("edit");
    return {
        { "new_table_in_a_gone_database", 1, &TFormMain::TreeViewDb, TreeKind::Db, "DatabaseList",
            "databaseid", 12, true, [n](TFormMain& w) { w.newTable(n); }, "TableNew",
            { { "EditCode", QStringLiteral("t_audit") }, { "EditName", QStringLiteral("审计") } },
            QStringLiteral("建表失败") },
        { "edit_of_a_gone_table", 1, &TFormMain::TreeViewDb, TreeKind::Db, "DatabaseList", "tableid", 104,
            false, [e](TFormMain& w) { w.newTable(e); }, "TableUpdate",
            { { "EditName", QStringLiteral("审计日志") } }, QStringLiteral("建表失败") },
        { "edit_of_a_gone_database", 1, &TFormMain::TreeViewDb, TreeKind::Db, "DatabaseList", "databaseid",
            12, true, [e](TFormMain& w) { w.newDatabase(e); }, "DatabaseUpdate",
            { { "EditName", QStringLiteral("日志库二") } }, QStringLiteral("建数据库失败") },
        { "edit_of_a_gone_requirement_folder", 0, &TFormMain::TreeViewRequirement, TreeKind::Requirement,
            "RequirementFolderList", "requirementfolderid", 62, true,
            [e](TFormMain& w) { w.newRequirementFolder(e); }, "RequirementFolderUpdate",
            { { "EditName", QStringLiteral("订单二") } }, QStringLiteral("建文件夹失败") },
    };
}

class GoneSaveTest : public GoneItemFixture { };

} // namespace

// The save is answered "212": the tree is read and shows what is stored, the
// dialog tells its own failure and stays open with what was typed. With that
// read failing, the read's failure is told in place of the dialog's, the
// tree stays as shown, and the next Delete on it reads first.
TEST_F(GoneSaveTest, ASaveAnsweredGoneShowsTheTreeAsStoredAndKeepsTheDialog)
{
    for (const GoneSaveCase& c : goneSaves())
        for (const bool readFails : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (readFails ? ", the read after fails" : ""));
            restoreLists();
            store.attach(service);
            TFormMain& w = showTree(c.page, c.tree);
            TProjectTree* tree = w.*(c.tree);
            clickSelects(tree, goneNode(tree, c.folder, c.id));
            const QStringList shown = shownPlacement(tree, c.kind);
            ASSERT_TRUE(eraseStored(storedList(c.list), c.idKey, c.id));
            const QByteArray listPath = gonePath(Listener::Project, c.list);
            if (readFails)
                service.scriptOnce(Listener::Project, listPath, Reply::json(R"({"code":"999"})"));
            bool stayedOpen = false;
            std::vector<std::pair<const char*, QString>> kept;
            modal.then([&](QDialog& d) {
                fill(d, c.typed);
                QPointer<QDialog> alive(&d);
                auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk"));
                EXPECT_NE(ok, nullptr) << "no ButtonOk";
                if (!ok)
                    return int(QDialog::Rejected);
                ok->click();
                stayedOpen = alive && alive->result() != QDialog::Accepted;
                if (stayedOpen) {
                    for (const auto& [field, typed] : c.typed)
                        if (auto* edit = d.findChild<QLineEdit*>(QString::fromLatin1(field)))
                            kept.emplace_back(field, edit->text());
                    d.reject();
                }
                return int(QDialog::Rejected);
            });
            service.clearLog();
            dialogs.clear();
            c.launch(w);
            EXPECT_EQ(sentTo(gonePath(Listener::Project, c.writeOp)), 1u);
            EXPECT_GE(sentTo(listPath), 1u);
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(kept, c.typed);
            if (!readFails) {
                EXPECT_EQ(told(), QStringList { c.failure });
                EXPECT_EQ(goneNode(tree, c.folder, c.id), nullptr);
                EXPECT_EQ(tree->Selected(), nullptr);
                EXPECT_EQ(shownPlacement(tree, c.kind),
                    storedTreePlacement(c.kind, c.list));
                EXPECT_TRUE(w.treeShowsHeldList(c.kind));
            } else {
                const QStringList toldNow = told();
                EXPECT_EQ(toldNow.size(), 1) << toldNow.join(' ').toStdString();
                EXPECT_FALSE(toldNow.contains(c.failure)) << toldNow.join(' ').toStdString();
                EXPECT_EQ(shownPlacement(tree, c.kind), shown);
                service.clearLog();
                dialogs.clear();
                dialogs.answerYes();
                pressDelete(tree);
                EXPECT_GE(sentTo(listPath), 1u);
                EXPECT_EQ(dialogs.pendingAnswers(), 1u); // nothing asked
                EXPECT_EQ(toldBesidesQuestion(), QStringList { kGoneText });
            }
            window.reset();
            service.clearScripts();
            service.clearLog();
            dialogs.clear();
        }
}

namespace {

// A sub-folder dialog opened on a folder another user deleted meanwhile.
struct GoneTargetCase {
    const char* name;
    int page;
    TProjectTree* TFormMain::*tree;
    Listener listener;
    const char* createOp;
    int folder;
    bool privateNotes; // the folder lies in 个人笔记, read at its double-click
};

const GoneTargetCase kGoneTargets[] = {
    { "requirement", 0, &TFormMain::TreeViewRequirement, Listener::Project, "RequirementFolderNew", 62, false },
    { "interface", 2, &TFormMain::TreeViewInterface, Listener::Project, "InterfacesFolderNew", 23, false },
    { "privatenotes", 6, &TFormMain::TreeViewNotes, Listener::Manage, "NotesFolderNew", 81, true },
};

void PrintTo(const GoneTargetCase& c, std::ostream* os)
{
    *os << c.name;
}

class GoneTargetSaveTest : public GoneSaveTest, public ::testing::WithParamInterface<GoneTargetCase> { };

} // namespace

// The first 确定 is answered that the folder is gone; the tree is read and
// shows nothing selected. A second 确定 from the dialog left open sends
// nothing: it is told the folder is gone, so nothing is stored at the top of
// the tree or among the project's notes, where the user never pointed.
TEST_P(GoneTargetSaveTest, ASecondOkAfterTheFolderWasToldGoneSendsNothing)
{
    const GoneTargetCase& c = GetParam();
    const QString privateList = QStringLiteral("pm000000000000000000/NotesFolderList");
    if (c.privateNotes)
        store.sharedLists[privateList] = GoneJson::array(
            { { { "notesfolderid", std::to_string(c.folder) }, { "pareantid", std::to_string(treerules::NotesPrivateRoot) },
                { "notesfoldername", testservice::Store::encode(QStringLiteral("资料")).toStdString() },
                { "ordernumber", std::to_string(c.folder) }, { "notess", GoneJson::array() } } });
    TFormMain& w = showTree(c.page, c.tree);
    if (c.privateNotes) {
        w.loadNotesTreePrivate();
        w.TreeViewNotes->expandAll();
    }
    TProjectTree* tree = w.*(c.tree);
    clickSelects(tree, goneNode(tree, true, c.folder));
    if (c.privateNotes)
        store.sharedLists[privateList] = GoneJson::array();
    else
        ASSERT_TRUE(eraseStored(storedList(c.page == 0 ? "RequirementFolderList" : "InterfacesFolderList"),
            c.page == 0 ? "requirementfolderid" : "folderid", c.folder));
    const QByteArray newPath = gonePath(c.listener, c.createOp);
    service.scriptOnce(c.listener, newPath, Reply::json(R"({"code":"212"})"));
    const auto projectLists = store.project(testservice::demo::kProjectCode)->lists;
    QString kept;
    modal.then([&](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("EditName"));
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk"));
        EXPECT_TRUE(name && ok);
        if (!name || !ok)
            return int(QDialog::Rejected);
        name->setText(QStringLiteral("审计"));
        QPointer<QDialog> alive(&d);
        for (int i = 0; i < 2 && alive && alive->result() != QDialog::Accepted; ++i)
            ok->click();
        if (alive && alive->result() != QDialog::Accepted) {
            kept = name->text();
            d.reject();
        }
        return int(QDialog::Rejected);
    });
    service.clearLog();
    dialogs.clear();
    if (c.page == 2)
        w.newInterfaceFolder(QStringLiteral("new"), QStringLiteral("sub"));
    else if (c.page == 0)
        w.newRequirementFolder(QStringLiteral("new"), QStringLiteral("sub"));
    else
        w.newNotesFolder(QStringLiteral("new"), QStringLiteral("sub"));
    EXPECT_EQ(sentTo(newPath), 1u) << "a second create was sent after the folder was told gone";
    ASSERT_FALSE(told().isEmpty());
    EXPECT_EQ(told().back(), QStringLiteral("对象不存在！")) << told().join('|').toStdString();
    EXPECT_EQ(kept, QStringLiteral("审计"));
    EXPECT_TRUE(store.project(testservice::demo::kProjectCode)->lists == projectLists)
        << "a folder was stored where the user never pointed";
}

INSTANTIATE_TEST_SUITE_P(Folders, GoneTargetSaveTest, ::testing::ValuesIn(kGoneTargets),
    [](const ::testing::TestParamInfo<GoneTargetCase>& i) { return std::string(i.param.name); });
