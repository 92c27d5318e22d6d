// Creates and edits from the main window's trees whose reply is lost, or says
// "ok" without the new id, or refuses: the user is told only what a read of
// the list shows, and the tree shows what the service holds.
#include "MainWindowFixture.h"
#include "UnreadWriteSupport.h"

#include "controls/ProjectTree.h"
#include "dialogs/FormInterfacesFolder.h"
#include "dialogs/FormNewDataDictionary.h"
#include "dialogs/FormNewDatabase.h"
#include "dialogs/FormNewInterfaces.h"
#include "dialogs/FormNewNotes.h"
#include "dialogs/FormNewNotesFolder.h"
#include "dialogs/FormNewRequirement.h"
#include "dialogs/FormNewRequirementFolder.h"
#include "dialogs/FormNewTable.h"
#include "dialogs/FormRichEdit.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/TreeBuilders.h"
#include "platform/HttpTransport.h"
#include "testservice/CloudServers.h"
#include "testservice/DemoDocuments.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <atomic>
#include <functional>

using testservice::Reply;
using treerules::TreeKind;
using unreadwrites::Answer;
using unreadwrites::Read;

namespace {

struct WriteCase {
    const char* name;
    TreeKind kind;
    const char* writeOp; // e.g. "TableNew"
    const char* listOp; // the list the tree is read from
    bool edit;
    bool document; // a new document: the editor opens on it once stored
    // Selects the node the command starts from.
    std::function<void(TFormMain&)> select;
    // The launcher the menu item runs.
    std::function<void(TFormMain&)> launch;
    std::vector<std::pair<const char*, QString>> fill;
    QString shown; // what the selected node shows once stored
    QString failure; // what a refused save says
    // The note space whose list the service keeps the write in; null for
    // the project's own lists.
    const char* space = nullptr;
};

TProjectTree* treeOfKind(TFormMain& w, TreeKind kind)
{
    switch (kind) {
    case TreeKind::Db: return w.TreeViewDb;
    case TreeKind::Interface: return w.TreeViewInterface;
    case TreeKind::Dictionary: return w.TreeViewDictionary;
    case TreeKind::Requirement: return w.TreeViewRequirement;
    case TreeKind::Notes: return w.TreeViewNotes;
    }
    return nullptr;
}

std::vector<WriteCase> writeCases()
{
    auto selectIn = [](TreeKind kind, int id, bool container) {
        return [kind, id, container](TFormMain& w) {
            TProjectTree* tree = treeOfKind(w, kind);
            for (QTreeWidgetItem* node : tree->allNodes())
                if (TProjectTree::nodeData(node) == id && TProjectTree::isContainer(node) == container) {
                    tree->setSelected(node);
                    return;
                }
            ADD_FAILURE() << "no node " << id;
        };
    };
    const QString n = QStringLiteral("new");
    const QString e = QStringLiteral("edit");
    return {
        { "NewDatabase", TreeKind::Db, "DatabaseNew", "DatabaseList", false, false,
            selectIn(TreeKind::Db, 11, true), [n](TFormMain& w) { w.newDatabase(n); },
            { { "EditName", QStringLiteral("审计库") } }, QStringLiteral("审计库"),
            QStringLiteral("建数据库失败") },
        { "EditDatabase", TreeKind::Db, "DatabaseUpdate", "DatabaseList", true, false,
            selectIn(TreeKind::Db, 12, true), [e](TFormMain& w) { w.newDatabase(e); },
            { { "EditName", QStringLiteral("日志库二") } }, QStringLiteral("日志库二"),
            QStringLiteral("建数据库失败") },
        // Only the description changes: the name alone says nothing of what
        // the store took.
        { "EditDatabaseDescription", TreeKind::Db, "DatabaseUpdate", "DatabaseList", true, false,
            selectIn(TreeKind::Db, 12, true), [e](TFormMain& w) { w.newDatabase(e); },
            { { "memoDesc", QStringLiteral("审计日志归档") } }, QStringLiteral("日志库"),
            QStringLiteral("建数据库失败") },
        { "NewTable", TreeKind::Db, "TableNew", "DatabaseList", false, false,
            selectIn(TreeKind::Db, 11, true), [n](TFormMain& w) { w.newTable(n); },
            { { "EditCode", QStringLiteral("t_audit") }, { "EditName", QStringLiteral("审计") } },
            QStringLiteral("t_audit"), QStringLiteral("建表失败") },
        { "EditTable", TreeKind::Db, "TableUpdate", "DatabaseList", true, false,
            selectIn(TreeKind::Db, 104, false), [e](TFormMain& w) { w.newTable(e); },
            { { "EditName", QStringLiteral("审计日志") } }, QStringLiteral("t_log"),
            QStringLiteral("建表失败") },
        { "EditTableDescription", TreeKind::Db, "TableUpdate", "DatabaseList", true, false,
            selectIn(TreeKind::Db, 104, false), [e](TFormMain& w) { w.newTable(e); },
            { { "memoDesc", QStringLiteral("保留九十天") } }, QStringLiteral("t_log"),
            QStringLiteral("建表失败") },
        { "NewInterfaceFolder", TreeKind::Interface, "InterfacesFolderNew", "InterfacesFolderList", false,
            false, selectIn(TreeKind::Interface, 23, true), [n](TFormMain& w) { w.newInterfaceFolder(n); },
            { { "EditName", QStringLiteral("支付") } }, QStringLiteral("支付"),
            QStringLiteral("建文件夹失败") },
        { "EditInterfaceFolder", TreeKind::Interface, "InterfacesFolderUpdate", "InterfacesFolderList", true,
            false, selectIn(TreeKind::Interface, 23, true), [e](TFormMain& w) { w.newInterfaceFolder(e); },
            { { "EditName", QStringLiteral("订单二") } }, QStringLiteral("订单二"),
            QStringLiteral("建文件夹失败") },
        { "NewInterface", TreeKind::Interface, "InterfacesNew", "InterfacesFolderList", false, false,
            selectIn(TreeKind::Interface, 23, true), [n](TFormMain& w) { w.newInterface(n); },
            { { "EditCode", QStringLiteral("pay") }, { "EditName", QStringLiteral("支付") },
                { "EditPath", QStringLiteral("pay/") } },
            QStringLiteral("pay"), QStringLiteral("建接口失败") },
        { "NewDictionary", TreeKind::Dictionary, "DataDictionaryNew", "DataDictionaryList", false, false,
            selectIn(TreeKind::Dictionary, 31, false), [n](TFormMain& w) { w.newDictionary(n); },
            { { "EditCode", QStringLiteral("level") }, { "EditName", QStringLiteral("等级") } },
            QStringLiteral("level"), QStringLiteral("建字典失败") },
        { "NewRequirementFolder", TreeKind::Requirement, "RequirementFolderNew", "RequirementFolderList",
            false, false, selectIn(TreeKind::Requirement, 61, true),
            [n](TFormMain& w) { w.newRequirementFolder(n); }, { { "EditName", QStringLiteral("报表需求") } },
            QStringLiteral("报表需求"), QStringLiteral("建文件夹失败") },
        { "EditRequirementFolder", TreeKind::Requirement, "RequirementFolderUpdate", "RequirementFolderList",
            true, false, selectIn(TreeKind::Requirement, 62, true),
            [e](TFormMain& w) { w.newRequirementFolder(e); }, { { "EditName", QStringLiteral("订单需求") } },
            QStringLiteral("订单需求"), QStringLiteral("建文件夹失败") },
        { "NewRequirement", TreeKind::Requirement, "RequirementNew", "RequirementFolderList", false, true,
            selectIn(TreeKind::Requirement, 62, true), [n](TFormMain& w) { w.newRequirement(n); },
            { { "EditName", QStringLiteral("退款流程") } }, QStringLiteral("退款流程"),
            QStringLiteral("建需求失败") },
        { "EditRequirement", TreeKind::Requirement, "RequirementUpdate", "RequirementFolderList", true, false,
            selectIn(TreeKind::Requirement, 603, false), [e](TFormMain& w) { w.newRequirement(e); },
            { { "EditName", QStringLiteral("下单与支付") } }, QStringLiteral("下单与支付"),
            QStringLiteral("建需求失败") },
        { "NewNotesFolder", TreeKind::Notes, "NotesFolderNew", "NotesFolderList", false, false,
            selectIn(TreeKind::Notes, 71, true), [n](TFormMain& w) { w.newNotesFolder(n); },
            { { "EditName", QStringLiteral("周报") } }, QStringLiteral("周报"),
            QStringLiteral("建文件夹失败") },
        // Right under 通用教学: the folder's parent is the root's id.
        { "NewNotesFolderInPublicRoot", TreeKind::Notes, "NotesFolderNew", "NotesFolderList", false, false,
            selectIn(TreeKind::Notes, treerules::NotesPublicRoot, true),
            [n](TFormMain& w) { w.newNotesFolder(n, QStringLiteral("sub")); },
            { { "EditName", QStringLiteral("课件") } }, QStringLiteral("课件"),
            QStringLiteral("建文件夹失败"), "pm000000000000000001" },
        { "EditNotesFolder", TreeKind::Notes, "NotesFolderUpdate", "NotesFolderList", true, false,
            selectIn(TreeKind::Notes, 71, true), [e](TFormMain& w) { w.newNotesFolder(e); },
            { { "EditName", QStringLiteral("会议记录") } }, QStringLiteral("会议记录"),
            QStringLiteral("建文件夹失败") },
        { "NewNotes", TreeKind::Notes, "NotesNew", "NotesFolderList", false, true,
            selectIn(TreeKind::Notes, 71, true), [n](TFormMain& w) { w.newNotes(n); },
            { { "EditName", QStringLiteral("周会") } }, QStringLiteral("周会"),
            QStringLiteral("建笔记失败") },
    };
}

const WriteCase& writeCaseNamed(const char* name)
{
    static const std::vector<WriteCase> all = writeCases();
    for (const WriteCase& c : all)
        if (QByteArray(c.name) == name)
            return c;
    throw std::invalid_argument(name);
}

// The name the write sends; the description when it changes alone.
QString nameSent(const WriteCase& c)
{
    for (const auto& [control, value] : c.fill)
        if (QByteArray(control) == "EditName")
            return value;
    return c.fill.empty() ? QString() : c.fill.front().second;
}

// Whether `value` holds, at any depth, the text `text`.
bool holds(const nlohmann::ordered_json& value, const std::string& text)
{
    if (value.is_string())
        return value.get<std::string>() == text;
    if (value.is_structured())
        for (const auto& v : value)
            if (holds(v, text))
                return true;
    return false;
}

struct Combination {
    int writeCase;
    Answer answer;
    Read read;
};

// Each write with each reply kind; a stored write also with the read after
// it failing, the three failures taken in turn.
std::vector<Combination> combinations()
{
    std::vector<Combination> all;
    const Read failing[] = { Read::NoReply, Read::Html, Read::Refusal };
    int turn = 0;
    const std::vector<WriteCase> cases = writeCases();
    for (int i = 0; i < int(cases.size()); ++i) {
        all.push_back({ i, Answer::LostStored, Read::Good });
        all.push_back({ i, Answer::LostStored, failing[turn++ % 3] });
        all.push_back({ i, Answer::LostUnstored, Read::Good });
        all.push_back({ i, Answer::Refused, Read::Good });
        if (!cases[i].edit) {
            all.push_back({ i, Answer::OkWithoutId, Read::Good });
            all.push_back({ i, Answer::OkWithoutId, failing[turn++ % 3] });
        }
    }
    return all;
}

class WriteFollowFixture : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        DialogFactory::add<TFormNewDatabase>();
        DialogFactory::add<TFormNewTable>();
        DialogFactory::add<TFormInterfacesFolder>();
        DialogFactory::add<TFormNewInterfaces>();
        DialogFactory::add<TFormNewDataDictionary>();
        DialogFactory::add<TFormNewRequirementFolder>();
        DialogFactory::add<TFormNewRequirement>();
        DialogFactory::add<TFormNewNotesFolder>();
        DialogFactory::add<TFormNewNotes>();
        DialogFactory::add<TFormRichEdit>();
        // The documents go to and come from the demo's token server and
        // object store.
        testservice::demo::putDocuments(m_cloud);
        HttpTransport::setInstance(&m_redirect);
        writeConfig({ { QStringLiteral("tokenip"), QStringLiteral("localhost") },
            { QStringLiteral("osshost"), m_cloud.storeHost() } });
        service.setBackend(
            [this](const testservice::LoggedRequest& r) { return m_write.reply(r, store, m_beforeWrite); });
        dialogs.onFailure = [](const QString& f) { ADD_FAILURE() << f.toStdString(); };
        modal.onFailure = [](const QString& f) { ADD_FAILURE() << f.toStdString(); };
    }

    void TearDown() override
    {
        window.reset();
        HttpTransport::setInstance(nullptr);
        MainWindowTest::TearDown();
    }

    // The demo project, loaded, with the case's node selected.
    TFormMain& openOn(const WriteCase& c)
    {
        TFormMain& w = openDemoProjectLoaded();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        dialogs.clear();
        c.select(w);
        return w;
    }

    // The case's next write answered as `answer`, the list read after it as
    // `read`; list reads are counted from here.
    void arm(const WriteCase& c, Answer answer, Read read = Read::Good)
    {
        m_write.writeOp = c.writeOp;
        m_write.listOp = c.listOp;
        m_write.answer = answer;
        m_write.read = read;
        m_readsBefore = 0;
        m_readsBefore = listReads();
        m_write.armed = true;
    }

    nlohmann::ordered_json& storedList(const char* listOp, const char* space = nullptr)
    {
        if (space)
            return store.sharedLists[QString::fromLatin1(space) + u'/' + QString::fromLatin1(listOp)];
        return store.project(testservice::demo::kProjectCode)->lists[QString::fromLatin1(listOp)];
    }

    static void fill(QDialog& d, const std::vector<std::pair<const char*, QString>>& values)
    {
        for (const auto& [name, value] : values) {
            QWidget* control = d.findChild<QWidget*>(QString::fromLatin1(name));
            if (auto* edit = qobject_cast<QLineEdit*>(control))
                edit->setText(value);
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
                memo->setPlainText(value);
            else
                ADD_FAILURE() << "no input " << name;
        }
    }

    // Presses 确定, notes whether the save closed the dialog and closes it if not.
    static int pressOk(QDialog& d, bool* closed)
    {
        QPointer<QDialog> alive(&d);
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        *closed = !alive || alive->result() == QDialog::Accepted;
        if (alive && !*closed)
            alive->reject();
        return int(*closed ? QDialog::Accepted : QDialog::Rejected);
    }

    // Fills the dialog, presses 确定 and notes whether the save closed it.
    static ModalRunner::Hook fillAndOk(const WriteCase& c, bool* closed)
    {
        return [&c, closed](QDialog& d) {
            fill(d, c.fill);
            return pressOk(d, closed);
        };
    }

    static ModalRunner::Hook typeAndOk(const QString& name)
    {
        return [name](QDialog& d) {
            bool closed = false;
            fill(d, { { "EditName", name } });
            return pressOk(d, &closed);
        };
    }

    // How many times `op` was asked for.
    int sent(const QByteArray& op) const
    {
        int n = 0;
        for (const testservice::LoggedRequest& r : service.requests())
            if (r.path().endsWith("/" + op))
                ++n;
        return n;
    }

    // How many times the tree's list was asked for since the write was armed.
    int listReads() const { return sent(m_write.listOp) - m_readsBefore; }

    testservice::CloudServers m_cloud;
    testservice::PortRedirectTransport m_redirect { HttpTransport::instance(), 8024,
        m_cloud.port(testservice::CloudListener::Token) };
    unreadwrites::ArmedWrite m_write;
    int m_readsBefore = 0;
    // Another user's change, made just before the armed write reaches the store.
    std::function<void()> m_beforeWrite;
};

class UnreadWriteTest : public WriteFollowFixture, public ::testing::WithParamInterface<Combination> { };

} // namespace

// Every create and edit of the trees, each reply kind, with the read after it
// good or failing: the tree shows what is stored, and the user hears only
// what is true.
TEST_P(UnreadWriteTest, ToldByWhatTheReadShows)
{
    const Combination k = GetParam();
    const WriteCase c = writeCases()[std::size_t(k.writeCase)];
    TFormMain& w = openOn(c);
    TProjectTree* tree = treeOfKind(w, c.kind);
    const QStringList before = treebuild::placement(*tree);
    ASSERT_TRUE(tree->Selected());
    const QString selectedBefore = tree->Selected()->text(0);
    const std::string sent = testservice::Store::encode(nameSent(c)).toStdString();

    arm(c, k.answer, k.read);
    const bool stored = unreadwrites::isStored(k.answer);
    bool closed = false;
    modal.then(fillAndOk(c, &closed));
    if (stored && k.read == Read::Good && c.document)
        modal.then(rejectIt());
    c.launch(w);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_write.armed) << "the write was never sent";
    EXPECT_EQ(holds(storedList(c.listOp, c.space), sent), stored) << "the store's side of the case";
    EXPECT_EQ(modal.pendingDrivers(), 0u);

    if (k.answer == Answer::Refused) {
        // An answer that was read decides: no read, the failure told.
        EXPECT_EQ(listReads(), 0);
        EXPECT_EQ(dialogs.texts(), QStringList { c.failure });
        EXPECT_FALSE(closed);
        EXPECT_EQ(treebuild::placement(*tree), before);
        return;
    }
    EXPECT_EQ(listReads(), 1) << "a reply that could not be read is followed by one read";
    if (k.read != Read::Good) {
        // Nothing to tell but the failed read; the tree as it was, and read
        // before its next change.
        const QString told = k.read == Read::NoReply ? kServiceUnreachable
            : c.kind == TreeKind::Db                 ? QStringLiteral("加载数据表失败！")
                                                     : loadfailure::kListUnloaded;
        EXPECT_EQ(dialogs.texts(), QStringList { told });
        EXPECT_FALSE(closed);
        EXPECT_EQ(treebuild::placement(*tree), before);
        ASSERT_TRUE(tree->Selected());
        EXPECT_EQ(tree->Selected()->text(0), selectedBefore);
        m_write.read = Read::Good;
        modal.then(rejectIt());
        c.launch(w);
        EXPECT_EQ(listReads(), 2) << "the marked tree is read before its next change";
        EXPECT_EQ(modal.pendingDrivers(), 0u);
        EXPECT_TRUE(w.treeShowsHeldList(c.kind));
        return;
    }
    EXPECT_TRUE(w.treeShowsHeldList(c.kind));
    if (!stored) {
        EXPECT_EQ(dialogs.texts(), QStringList { c.failure });
        EXPECT_FALSE(closed);
        return;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(closed);
    ASSERT_TRUE(tree->Selected());
    EXPECT_TRUE(tree->Selected()->text(0).contains(c.shown)) << tree->Selected()->text(0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(TreeWrites, UnreadWriteTest, ::testing::ValuesIn(combinations()),
    [](const ::testing::TestParamInfo<Combination>& info) {
        return std::string(writeCases()[std::size_t(info.param.writeCase)].name) + "_"
            + unreadwrites::answerName(info.param.answer) + "_" + unreadwrites::readName(info.param.read);
    });

namespace {

class HeldListWriteTest : public WriteFollowFixture { };

} // namespace

// An interface folder made while the interface list could not be read: the
// tree, marked by the failed read, is read before the dialog opens; the
// folder is shown only through a list that holds it, and a read that fails
// again opens no dialog and sends nothing.
TEST_F(HeldListWriteTest, FolderMadeWhileTheListWasRefusedIsShownThroughTheList)
{
    for (const bool laterReadFails : { false, true }) {
        SCOPED_TRACE(laterReadFails ? "the read after fails too" : "the read after succeeds");
        service.clearScripts();
        service.scriptOnce(testservice::Listener::Project, "/tarnwick/InterfacesFolderList",
            Reply::json(R"({"code":"999"})"));
        if (laterReadFails)
            service.scriptOnce(testservice::Listener::Project, "/tarnwick/InterfacesFolderList",
                Reply::json(R"({"code":"999"})"));
        TFormMain& w = openDemoProject();
        w.initInterfaces();
        QCoreApplication::processEvents();
        ASSERT_FALSE(w.gJsonInterfacesFolder);
        dialogs.clear();
        const QString name = laterReadFails ? QStringLiteral("退款") : QStringLiteral("支付");
        const qsizetype dialogsShown = modal.shown().size();
        const int creates = sent("InterfacesFolderNew");
        // A dialog shown with no driver fails the test.
        if (!laterReadFails)
            modal.then(typeAndOk(name));
        w.newInterfaceFolder(QStringLiteral("new"));
        QCoreApplication::processEvents();
        EXPECT_EQ(holds(storedList("InterfacesFolderList"), testservice::Store::encode(name).toStdString()),
            !laterReadFails);
        EXPECT_TRUE(w.treeShowsHeldList(TreeKind::Interface));
        if (laterReadFails) {
            EXPECT_EQ(modal.shown().size(), dialogsShown) << modal.shown().join(' ').toStdString();
            EXPECT_EQ(sent("InterfacesFolderNew"), creates);
            EXPECT_EQ(w.TreeViewInterface->topLevelItemCount(), 0);
            EXPECT_EQ(dialogs.texts(), QStringList { loadfailure::kListUnloaded });
        } else {
            ASSERT_TRUE(w.TreeViewInterface->Selected());
            EXPECT_EQ(w.TreeViewInterface->Selected()->text(0), name);
            EXPECT_TRUE(dialogs.texts().isEmpty());
        }
        window.reset();
        http.reset();
    }
}

// A requirement made in a folder just made, stored and answered "ok" without
// its id: shown in that folder, so a delete of the folder is seen to hold it.
TEST_F(HeldListWriteTest, RequirementAnsweredWithoutIdIsShownInItsNewFolder)
{
    TFormMain& w = openDemoProjectLoaded();
    QCoreApplication::processEvents();
    selectNode(w.TreeViewRequirement, 61, true);
    modal.then(typeAndOk(QStringLiteral("报表需求")));
    w.newRequirementFolder(QStringLiteral("new"));
    QTreeWidgetItem* folder = w.TreeViewRequirement->Selected();
    ASSERT_TRUE(folder);
    ASSERT_EQ(folder->text(0), QStringLiteral("报表需求"));
    // The store takes the create; its answer loses the id.
    arm(writeCaseNamed("NewRequirement"), Answer::OkWithoutId);
    dialogs.clear();
    modal.then(typeAndOk(QStringLiteral("月报"))).then(rejectIt());
    w.newRequirement(QStringLiteral("new"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    QTreeWidgetItem* shown = w.TreeViewRequirement->Selected();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(0), QStringLiteral("月报"));
    ASSERT_TRUE(shown->parent());
    EXPECT_EQ(shown->parent()->text(0), QStringLiteral("报表需求"));
    EXPECT_TRUE(w.treeShowsHeldList(TreeKind::Requirement));
}

// 表属性 of the table the page shows: the page's table panel shows what was
// stored, not the table as it was.
TEST_F(HeldListWriteTest, TheShownTablesPanelFollowsItsEdit)
{
    TFormMain& w = openDemoProjectLoaded();
    selectNode(w.TreeViewDb, 102, false);
    w.showTreeSelection(TreeKind::Db);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.MemoTableInfo->toPlainText().contains(QStringLiteral("订单 t_order")))
        << w.MemoTableInfo->toPlainText().toStdString();
    dialogs.clear();
    modal.then([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditCode"))->setText(QStringLiteral("t_purchase"));
        d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QStringLiteral("采购单"));
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        return d.result();
    });
    w.newTable(QStringLiteral("edit"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(holds(storedList("DatabaseList"), "t_purchase"));
    EXPECT_TRUE(w.MemoTableInfo->toPlainText().contains(QStringLiteral("采购单 t_purchase")))
        << w.MemoTableInfo->toPlainText().toStdString();
    EXPECT_FALSE(w.MemoTableInfo->toPlainText().contains(QStringLiteral("t_order\n")));
}

namespace {

struct RetryCase {
    int writeCase;
    bool firstStored;
};

class RetryWriteTest : public WriteFollowFixture, public ::testing::WithParamInterface<RetryCase> { };

std::vector<RetryCase> retryCases()
{
    std::vector<RetryCase> all;
    for (int i = 0; i < int(writeCases().size()); ++i) {
        all.push_back({ i, true });
        all.push_back({ i, false });
    }
    return all;
}

} // namespace

// A save whose reply was lost and whose read failed, pressed 确定 again in the
// dialog left open: the tree is read first; a first write that was stored is
// shown and not sent again, one that was not is sent.
TEST_P(RetryWriteTest, ResendReadsTheTreeFirst)
{
    const RetryCase k = GetParam();
    const WriteCase c = writeCases()[std::size_t(k.writeCase)];
    TFormMain& w = openOn(c);
    TProjectTree* tree = treeOfKind(w, c.kind);
    arm(c, k.firstStored ? Answer::LostStored : Answer::LostUnstored, Read::NoReply);
    bool openAfterFirst = false;
    bool closed = false;
    modal.then([&](QDialog& d) {
        fill(d, c.fill);
        QPointer<QDialog> alive(&d);
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        openAfterFirst = alive && alive->result() != QDialog::Accepted;
        if (!openAfterFirst)
            return int(QDialog::Accepted);
        m_write.read = Read::Good;
        return pressOk(*alive, &closed);
    });
    if (c.document)
        modal.then(rejectIt());
    c.launch(w);
    QCoreApplication::processEvents();
    EXPECT_TRUE(openAfterFirst) << "a failed read keeps the dialog open";
    EXPECT_TRUE(closed);
    EXPECT_EQ(sent(c.writeOp), k.firstStored ? 1 : 2);
    EXPECT_EQ(dialogs.texts(), QStringList { kServiceUnreachable });
    EXPECT_EQ(modal.pendingDrivers(), 0u);
    EXPECT_TRUE(holds(storedList(c.listOp, c.space), testservice::Store::encode(nameSent(c)).toStdString()));
    EXPECT_TRUE(w.treeShowsHeldList(c.kind));
    ASSERT_TRUE(tree->Selected());
    EXPECT_TRUE(tree->Selected()->text(0).contains(c.shown)) << tree->Selected()->text(0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(TreeWrites, RetryWriteTest, ::testing::ValuesIn(retryCases()),
    [](const ::testing::TestParamInfo<RetryCase>& info) {
        return std::string(writeCases()[std::size_t(info.param.writeCase)].name)
            + (info.param.firstStored ? "_FirstStored" : "_FirstNotStored");
    });

namespace {

// The table `id` taken out of its database in the store's list; moved into
// database `to` unless `to` is 0.
void moveStoredTable(nlohmann::ordered_json& dbs, int id, int to)
{
    nlohmann::ordered_json taken;
    for (auto& db : dbs)
        for (auto it = db["tables"].begin(); it != db["tables"].end(); ++it)
            if ((*it)["tableid"] == std::to_string(id)) {
                taken = *it;
                db["tables"].erase(it);
                break;
            }
    ASSERT_FALSE(taken.is_null());
    if (to)
        for (auto& db : dbs)
            if (db["databaseid"] == std::to_string(to))
                db["tables"].push_back(taken);
}

} // namespace

// 表属性 of a table another user moved into another database meanwhile, its
// reply lost: the edit is found where the table now lies and told as saved.
TEST_F(HeldListWriteTest, EditOfATableMovedMeanwhileIsFoundWhereItLies)
{
    const WriteCase& c = writeCaseNamed("EditTable");
    TFormMain& w = openOn(c);
    m_beforeWrite = [this] {
        moveStoredTable(storedList("DatabaseList"), 104, 11);
    };
    arm(c, Answer::LostStored);
    bool closed = false;
    modal.then(fillAndOk(c, &closed));
    w.newTable(QStringLiteral("edit"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(w.treeShowsHeldList(TreeKind::Db));
    QTreeWidgetItem* shown = w.TreeViewDb->Selected();
    ASSERT_TRUE(shown);
    EXPECT_EQ(TProjectTree::nodeData(shown), 104);
    ASSERT_TRUE(shown->parent());
    EXPECT_EQ(TProjectTree::nodeData(shown->parent()), 11);
}

// On a tree marked after a failed read, 表属性 of a table another user has
// deleted since: the read shows it gone and the user is told, no dialog opens.
TEST_F(HeldListWriteTest, EditOnAMarkedTreeOfAnItemGoneIsTold)
{
    const WriteCase& c = writeCaseNamed("EditTable");
    TFormMain& w = openOn(c);
    // The edit's reply is lost and the read after it refused: the tree is marked.
    arm(c, Answer::LostStored, Read::Refusal);
    bool closed = false;
    modal.then(fillAndOk(c, &closed));
    w.newTable(QStringLiteral("edit"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(closed);
    ASSERT_EQ(dialogs.texts(), QStringList { QStringLiteral("加载数据表失败！") });
    ASSERT_TRUE(w.TreeViewDb->Selected());
    ASSERT_EQ(TProjectTree::nodeData(w.TreeViewDb->Selected()), 104);
    moveStoredTable(storedList("DatabaseList"), 104, 0);
    m_write.read = Read::Good;
    dialogs.clear();
    w.newTable(QStringLiteral("edit"));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("对象不存在！") });
    EXPECT_EQ(modal.pendingDrivers(), 0u);
    EXPECT_TRUE(w.treeShowsHeldList(TreeKind::Db));
    EXPECT_FALSE(w.TreeViewDb->Selected() && TProjectTree::nodeData(w.TreeViewDb->Selected()) == 104);
}
