// Saves whose reply is lost, or plain "ok", or refused, outside the trees: the
// test-data editor's sheet and a document's content. A lost reply is followed
// by a read of what is stored, and the user is told only what it shows; the
// editor keeps what was typed unless the store holds it. Also the notes folder
// create under each notes root answered "ok" alone or not at all.
#include "MainWindowFixture.h"
#include "UnreadWriteSupport.h"

#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormNewNotesFolder.h"
#include "dialogs/FormRichEdit.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/TreeQueries.h"
#include "platform/HttpTransport.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "testservice/CloudServers.h"
#include "testservice/DemoDocuments.h"
#include "testservice/FaultInjector.h"

#include <QPointer>
#include <QTextBrowser>
#include <QTextEdit>

using testservice::FaultInjector;
using treerules::TreeKind;
using unreadwrites::Answer;
using unreadwrites::Read;

namespace {

// What a failed read after the save says.
QString readFailureText(Read r, const QString& unusable)
{
    return r == Read::NoReply ? loadfailure::kServiceUnreachable : unusable;
}

struct SaveCase {
    Answer reply;
    Read read;
};

// Every reply kind; a lost reply also with the read after it failing in each
// way (a read follows nothing else).
std::vector<SaveCase> saveCases()
{
    std::vector<SaveCase> all;
    for (const Read r : { Read::Good, Read::NoReply, Read::Html, Read::Refusal })
        all.push_back({ Answer::LostStored, r });
    all.push_back({ Answer::LostUnstored, Read::Good });
    all.push_back({ Answer::LostUnstored, Read::Html });
    all.push_back({ Answer::OkWithoutId, Read::Good });
    all.push_back({ Answer::Refused, Read::Good });
    return all;
}

// The service with the faults of one save: the write armed meets the case's
// reply, a refusal being the database's "999", and the reads after it the
// case's read; `m_faults` forces a fault on the next write of any kind.
class ContentWriteFixture : public unreadwrites::LostWriteTest {
protected:
    void SetUp() override
    {
        LostWriteTest::SetUp();
        DialogFactory::add<TFormDbTestDataEdit>();
        DialogFactory::add<TFormRichEdit>();
        DialogFactory::add<TFormNewNotesFolder>();
        testservice::demo::putDocuments(m_cloud);
        HttpTransport::setInstance(&m_redirect);
        writeConfig({ { QStringLiteral("tokenip"), QStringLiteral("localhost") },
            { QStringLiteral("osshost"), m_cloud.storeHost() } });
        m_write.refusal = R"({"code":"999"})";
        service.setBackend(m_faults.wrap(armedBackend()));
    }

    void TearDown() override
    {
        window.reset();
        HttpTransport::setInstance(nullptr);
        LostWriteTest::TearDown();
    }

    // Table 101's stored test data.
    nlohmann::ordered_json& storedTestData()
    {
        return store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("DbTestDataList/101")];
    }

    // The demo project with table 101's test data shown.
    TFormMain& openTestDataOf101()
    {
        TFormMain& w = openDemoProject();
        w.selectPage(1);
        w.initDb();
        selectNode(w.TreeViewDb, 101, false);
        w.TreeViewDbClick();
        w.PageControlTable->setCurrentIndex(2);
        w.LoadDbTestData();
        return w;
    }

    testservice::CloudServers m_cloud;
    testservice::PortRedirectTransport m_redirect { HttpTransport::instance(), 8024,
        m_cloud.port(testservice::CloudListener::Token) };
    FaultInjector m_faults { 1, 0 };
};

// ---- the test-data editor ----

class UnreadTestDataSaveTest : public ContentWriteFixture, public ::testing::WithParamInterface<SaveCase> {
protected:
    // The stored cells, "code=value" each, the values decoded.
    QStringList storedCells()
    {
        QStringList cells;
        for (const auto& c : storedTestData())
            cells << QString::fromStdString(c.value("fieldname", "")) + u'='
                    + functions.decodeChineseStr(QString::fromStdString(c.value("fieldvalue", "")));
        return cells;
    }

    static QStringList pageRow(TFormMain& w, int row)
    {
        QStringList cells;
        for (int c = 1; c < w.gridDbTestData->ColCount(); ++c)
            cells << w.gridDbTestData->Cells(c, row);
        return cells;
    }
};

} // namespace

// 测试数据 saved with a renamed user: the store may hold the sheet although
// its reply was lost; the page and the words follow what a read shows.
TEST_P(UnreadTestDataSaveTest, JudgedByTheStoredTestData)
{
    const SaveCase k = GetParam();
    TFormMain& w = openTestDataOf101();
    ASSERT_EQ(w.testDataShownFor(), 101);
    ASSERT_EQ(pageRow(w, 2), QStringList({ "1", "张三", "1", "10" }));
    const QStringList storedBefore = storedCells();
    dialogs.clear();

    m_write.arm("DbTestDataNewMuti", "DbTestDataList", k.reply, k.read);
    const int readsBefore = requestsTo("DbTestDataList");
    bool closed = false;
    QString typedLeft;
    QStringList toldWhileOpen;
    modal.then([&](QDialog& d) {
        auto& editor = static_cast<TFormDbTestDataEdit&>(d);
        editor.grid->setCells(2, 2, QStringLiteral("王五"));
        QPointer<QDialog> alive(&d);
        editor.ButtonOk->click();
        closed = !alive || alive->result() == QDialog::Accepted;
        if (alive && !closed) {
            typedLeft = editor.grid->Cells(2, 2);
            QCoreApplication::processEvents();
            toldWhileOpen = dialogs.texts();
            dialogs.answerYes(); // 确定要放弃修改吗？
            alive->reject();
        }
        return int(closed ? QDialog::Accepted : QDialog::Rejected);
    });
    w.EditGridDbTest(QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(modal.pendingDrivers(), 0u);
    const bool stored = unreadwrites::isStored(k.reply);
    ASSERT_EQ(storedCells().contains(QStringLiteral("user_name=王五")), stored)
        << "the store's side of the case";

    const int readsAfter = requestsTo("DbTestDataList") - readsBefore;
    if (k.reply == Answer::Refused || k.reply == Answer::OkWithoutId) {
        // An answer that was read decides; "ok" reloads the page once.
        EXPECT_EQ(readsAfter, stored ? 1 : 0);
        EXPECT_EQ(closed, stored);
        EXPECT_EQ(stored ? dialogs.texts() : toldWhileOpen,
            stored ? QStringList() : QStringList { QStringLiteral("读写数据库错误！") });
        EXPECT_EQ(pageRow(w, 2)[1], stored ? QStringLiteral("王五") : QStringLiteral("张三"));
        return;
    }
    EXPECT_EQ(readsAfter, 1) << "a lost reply is followed by one read, which the page then shows";
    if (k.read != Read::Good) {
        // Only the failed read is told; the sheet keeps what was typed and
        // the page what it showed.
        EXPECT_FALSE(closed);
        EXPECT_EQ(typedLeft, QStringLiteral("王五"));
        EXPECT_EQ(toldWhileOpen, QStringList { readFailureText(k.read, loadfailure::kListUnloaded) });
        EXPECT_EQ(pageRow(w, 2), QStringList({ "1", "张三", "1", "10" }));
        EXPECT_EQ(w.testDataShownFor(), 101);
        return;
    }
    if (!stored) {
        EXPECT_FALSE(closed);
        EXPECT_EQ(typedLeft, QStringLiteral("王五"));
        EXPECT_EQ(toldWhileOpen, QStringList { QStringLiteral("建字段失败") });
        EXPECT_EQ(storedCells(), storedBefore);
        EXPECT_EQ(pageRow(w, 2), QStringList({ "1", "张三", "1", "10" }));
        return;
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(pageRow(w, 2), QStringList({ "1", "王五", "1", "10" }));
    EXPECT_EQ(pageRow(w, 3), QStringList({ "2", "李四", "2", "20" }));
}

INSTANTIATE_TEST_SUITE_P(TestDataSaves, UnreadTestDataSaveTest, ::testing::ValuesIn(saveCases()),
    [](const ::testing::TestParamInfo<SaveCase>& info) {
        return std::string(unreadwrites::answerName(info.param.reply)) + "_"
            + unreadwrites::readName(info.param.read);
    });

// The sheet the store holds differs from the one sent (another user saved
// between): a lost reply is then told as a failed save.
TEST_F(ContentWriteFixture, TestDataStoredOtherwiseIsToldFailed)
{
    TFormMain& w = openTestDataOf101();
    ASSERT_EQ(w.testDataShownFor(), 101);
    dialogs.clear();
    m_write.arm("DbTestDataNewMuti", "DbTestDataList", Answer::LostUnstored, Read::Good);
    auto& cells = storedTestData();
    cells[1]["fieldvalue"] = testservice::Store::encode(QStringLiteral("赵六")).toStdString();
    bool closed = true;
    QStringList told;
    modal.then([&](QDialog& d) {
        auto& editor = static_cast<TFormDbTestDataEdit&>(d);
        editor.grid->setCells(2, 2, QStringLiteral("王五"));
        QPointer<QDialog> alive(&d);
        editor.ButtonOk->click();
        closed = !alive || alive->result() == QDialog::Accepted;
        told = dialogs.texts();
        if (alive && !closed) {
            dialogs.answerYes();
            alive->reject();
        }
        return int(QDialog::Rejected);
    });
    w.EditGridDbTest(QString());
    QCoreApplication::processEvents();
    EXPECT_FALSE(closed);
    EXPECT_EQ(told, QStringList { QStringLiteral("建字段失败") });
    EXPECT_EQ(w.gridDbTestData->Cells(2, 2), QStringLiteral("赵六")) << "the page shows what is stored";
}

namespace {

// ---- the document content ----

struct DocumentSaveCase {
    bool requirement;
    Answer reply;
    Read read;
};

std::vector<DocumentSaveCase> documentSaveCases()
{
    std::vector<DocumentSaveCase> all;
    for (const bool requirement : { true, false })
        for (const SaveCase& k : saveCases())
            all.push_back({ requirement, k.reply, k.read });
    return all;
}

class UnreadDocumentSaveTest : public ContentWriteFixture,
                               public ::testing::WithParamInterface<DocumentSaveCase> {
protected:
    // The demo item's stored content object.
    QString storedContent(bool requirement)
    {
        const auto& list
            = store.project(testservice::demo::kProjectCode)
                  ->lists[QString::fromLatin1(requirement ? "RequirementFolderList" : "NotesFolderList")];
        const char* items = requirement ? "requirements" : "notess";
        const char* idKey = requirement ? "requirementid" : "notesid";
        const std::string id = requirement ? "603" : "701";
        for (const auto& folder : list)
            if (folder.contains(items))
                for (const auto& item : folder[items])
                    if (item.value(idKey, "") == id)
                        return QString::fromStdString(item.value("content", ""));
        return QStringLiteral("<none>");
    }

    // The editor on the shown document: types `text` at its start and
    // presses 确定; notes whether it closed, and what it kept open.
    ModalRunner::Hook typeAndOk(const QString& text, bool* closed, QString* kept, QStringList* told)
    {
        return [this, text, closed, kept, told](QDialog& d) {
            auto& editor = static_cast<TFormRichEdit&>(d);
            QTextCursor cursor(editor.RichViewEdit->document());
            cursor.insertText(text);
            QPointer<QDialog> alive(&d);
            editor.ButtonOk->click();
            *closed = !alive || alive->result() == QDialog::Accepted;
            if (alive && !*closed) {
                *kept = editor.RichViewEdit->toPlainText();
                QCoreApplication::processEvents();
                *told = dialogs.texts();
                dialogs.answerYes(); // 确定要放弃修改吗？
                alive->reject();
            }
            return int(*closed ? QDialog::Accepted : QDialog::Rejected);
        };
    }
};

} // namespace

// 编辑 of 下单流程 (or the note 启动会), saved with a line typed at its top:
// the store may record the new document although the reply was lost.
TEST_P(UnreadDocumentSaveTest, JudgedByTheItemReadAgain)
{
    const DocumentSaveCase c = GetParam();
    const SaveCase k { c.reply, c.read };
    TFormMain& w = openDemoProjectLoaded();
    w.selectPage(c.requirement ? 0 : 6);
    TProjectTree* tree = c.requirement ? w.TreeViewRequirement : w.TreeViewNotes;
    QTextBrowser* page = c.requirement ? w.RichViewEditRequirement : w.RichViewEditNotes;
    selectNode(tree, c.requirement ? 603 : 701, false);
    if (c.requirement)
        w.loadGridRequirement();
    else
        w.loadGridNotes();
    const QString shownBefore = page->toPlainText();
    ASSERT_FALSE(shownBefore.isEmpty());
    const QString contentBefore = storedContent(c.requirement);
    dialogs.clear();

    const QByteArray infoOp = c.requirement ? "RequirementInfo" : "NotesInfo";
    m_write.arm(c.requirement ? "RequirementUpdateContent" : "NotesUpdateContent", infoOp, k.reply, k.read);
    const int readsBefore = requestsTo(infoOp);
    const QString line = QStringLiteral("新增一行：退款走原路返回。");
    bool closed = false;
    QString kept;
    QStringList told;
    modal.then(typeAndOk(line + u'\n', &closed, &kept, &told));
    if (c.requirement)
        w.EditRequirementContent(QStringLiteral("edit"));
    else
        w.EditNotesContent(QStringLiteral("edit"));
    QCoreApplication::processEvents();
    EXPECT_EQ(modal.pendingDrivers(), 0u);
    const bool stored = unreadwrites::isStored(k.reply);
    ASSERT_EQ(storedContent(c.requirement) != contentBefore, stored) << "the store's side of the case";
    const int readsAfter = requestsTo(infoOp) - readsBefore;

    if (k.reply == Answer::Refused) {
        EXPECT_EQ(readsAfter, 0) << "an answer that was read decides";
        EXPECT_FALSE(closed);
        EXPECT_TRUE(kept.startsWith(line));
        EXPECT_EQ(told, QStringList { QStringLiteral("保存失败！") });
        EXPECT_EQ(page->toPlainText(), shownBefore);
        return;
    }
    if (k.reply == Answer::OkWithoutId) {
        EXPECT_EQ(readsAfter, 0);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        EXPECT_TRUE(page->toPlainText().startsWith(line));
        return;
    }
    EXPECT_EQ(readsAfter, 1) << "a lost reply is followed by one read of the item";
    if (k.read != Read::Good) {
        // Only the failed read is told; the editor keeps the text, the page
        // what it showed.
        EXPECT_FALSE(closed);
        EXPECT_TRUE(kept.startsWith(line));
        EXPECT_EQ(told, QStringList { readFailureText(k.read, QStringLiteral("加载文件失败！")) });
        EXPECT_EQ(page->toPlainText(), shownBefore);
        // The next edit starts from the item read again: the document the
        // store holds, the new one when it took the save.
        m_write.read = Read::Good;
        dialogs.clear();
        QString opened;
        modal.then([&opened](QDialog& d) {
            opened = static_cast<TFormRichEdit&>(d).RichViewEdit->toPlainText();
            d.reject();
            return int(QDialog::Rejected);
        });
        if (c.requirement)
            w.EditRequirementContent(QStringLiteral("edit"));
        else
            w.EditNotesContent(QStringLiteral("edit"));
        EXPECT_EQ(modal.pendingDrivers(), 0u);
        EXPECT_EQ(requestsTo(infoOp) - readsBefore, 2) << "the page's item is read before the next edit";
        EXPECT_EQ(opened.startsWith(line), stored) << opened.toStdString();
        EXPECT_FALSE(opened.isEmpty());
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        return;
    }
    if (!stored) {
        EXPECT_FALSE(closed);
        EXPECT_TRUE(kept.startsWith(line));
        EXPECT_EQ(told, QStringList { QStringLiteral("保存失败！") });
        EXPECT_EQ(page->toPlainText(), shownBefore);
        return;
    }
    // Stored: as after "ok", nothing said and the page on the new document.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(page->toPlainText().startsWith(line)) << page->toPlainText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(DocumentSaves, UnreadDocumentSaveTest, ::testing::ValuesIn(documentSaveCases()),
    [](const ::testing::TestParamInfo<DocumentSaveCase>& info) {
        return std::string(info.param.requirement ? "Requirement_" : "Note_")
            + unreadwrites::answerName(info.param.reply) + "_" + unreadwrites::readName(info.param.read);
    });

namespace {

// ---- the notes folder create under each root ----

struct NotesRootCase {
    int root; // the root's node data
    bool sub; // 添加子文件夹, else 添加文件夹
    FaultInjector::Fault fault;
};

std::vector<NotesRootCase> notesRootCases()
{
    std::vector<NotesRootCase> all;
    for (const int root :
        { treerules::NotesProjectRoot, treerules::NotesPrivateRoot, treerules::NotesPublicRoot })
        for (const bool sub : { false, true })
            for (const FaultInjector::Fault f :
                { FaultInjector::Fault::LostReply, FaultInjector::Fault::BareOk })
                all.push_back({ root, sub, f });
    return all;
}

const char* notesRootName(int root)
{
    switch (root) {
    case treerules::NotesProjectRoot: return "ProjectNotes";
    case treerules::NotesPrivateRoot: return "PersonalNotes";
    case treerules::NotesPublicRoot: return "TeachingNotes";
    }
    return "";
}

class NotesRootFolderCreateTest : public ContentWriteFixture,
                                  public ::testing::WithParamInterface<NotesRootCase> { };

} // namespace

// 添加子文件夹 on each notes root, and 添加文件夹 on a folder at its top,
// stored with the reply lost or answered "ok" without the new id: shown under
// that root, selected, and nothing said.
TEST_P(NotesRootFolderCreateTest, StoredFolderIsShownUnderItsRoot)
{
    const NotesRootCase c = GetParam();
    // A folder at the top of each root: the project's 会议纪要 (71), and one
    // of each note space.
    const int topFolder = c.root == treerules::NotesProjectRoot ? 71
        : c.root == treerules::NotesPrivateRoot                 ? 81
                                                                : 91;
    if (c.root != treerules::NotesProjectRoot) {
        const char* space
            = c.root == treerules::NotesPrivateRoot ? "pm000000000000000000" : "pm000000000000000001";
        store.sharedLists[QString::fromLatin1(space) + QStringLiteral("/NotesFolderList")]
            = nlohmann::ordered_json::array(
                { { { "notesfolderid", std::to_string(topFolder) }, { "pareantid", std::to_string(c.root) },
                    { "notesfoldername", testservice::Store::encode(QStringLiteral("资料")).toStdString() },
                    { "ordernumber", std::to_string(topFolder) },
                    { "notess", nlohmann::ordered_json::array() } } });
    }
    TFormMain& w = openDemoProjectLoaded();
    w.selectPage(6);
    // 通用教学 and 个人笔记 are read at their double-click.
    if (c.root == treerules::NotesPublicRoot)
        w.loadNotesTreePublic();
    else if (c.root == treerules::NotesPrivateRoot)
        w.loadNotesTreePrivate();
    if (c.sub)
        selectNode(w.TreeViewNotes, c.root, true);
    else
        selectNode(w.TreeViewNotes, topFolder, true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.TreeViewNotes->Selected());
    ASSERT_EQ(TProjectTree::nodeData(treequery::topAncestor(w.TreeViewNotes->Selected())), c.root);
    dialogs.clear();
    m_faults.clearInjected();
    m_faults.forceNext(c.fault);
    const QString name = QStringLiteral("周报%1").arg(c.sub ? QStringLiteral("子") : QString());
    bool closed = false;
    modal.then([&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(name);
        QPointer<QDialog> alive(&d);
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        closed = !alive || alive->result() == QDialog::Accepted;
        if (alive && !closed)
            alive->reject();
        return int(closed ? QDialog::Accepted : QDialog::Rejected);
    });
    w.newNotesFolder(QStringLiteral("new"), c.sub ? QStringLiteral("sub") : QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(modal.pendingDrivers(), 0u);
    const auto injected = m_faults.injected();
    ASSERT_EQ(injected.size(), 1u);
    EXPECT_TRUE(injected.front().request.path().endsWith("/NotesFolderNew"));
    ASSERT_TRUE(injected.front().stored) << "the store took the folder";

    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(w.treeShowsHeldList(TreeKind::Notes));
    QTreeWidgetItem* selected = w.TreeViewNotes->Selected();
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->text(0).contains(name)) << selected->text(0).toStdString();
    ASSERT_TRUE(selected->parent());
    // Under the root itself: as its sub-folder, or beside its top folder.
    EXPECT_EQ(selected->parent(), treequery::topAncestor(selected));
}

INSTANTIATE_TEST_SUITE_P(NotesRoots, NotesRootFolderCreateTest, ::testing::ValuesIn(notesRootCases()),
    [](const ::testing::TestParamInfo<NotesRootCase>& info) {
        return std::string(notesRootName(info.param.root))
            + (info.param.sub ? "_SubOfRoot_" : "_BesideTopFolder_")
            + (info.param.fault == FaultInjector::Fault::BareOk ? "PlainOk" : "LostReply");
    });

// 添加子文件夹 on 会议纪要 is stored with its reply lost, and another user
// deletes 会议纪要 before the read that follows (the store keeps the orphan):
// the read shows the folder gone, the user is told so rather than told the
// create failed, and the dialog keeps what was typed.
TEST_F(ContentWriteFixture, AFolderStoredUnderAFolderDeletedMeanwhileIsToldGone)
{
    TFormMain& w = openDemoProjectLoaded();
    w.selectPage(6);
    selectNode(w.TreeViewNotes, 71, true);
    QCoreApplication::processEvents();
    bool erased = false;
    service.setBackend(m_faults.wrap([this, &erased](const testservice::LoggedRequest& r) -> std::optional<testservice::Reply> {
        if (r.path().endsWith("/NotesFolderList") && !m_faults.injected().empty() && !erased) {
            auto& folders
                = store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("NotesFolderList")];
            for (auto it = folders.begin(); it != folders.end(); ++it)
                if (jsonText(*it, "notesfolderid") == QLatin1String("71")) {
                    folders.erase(it);
                    erased = true;
                    break;
                }
        }
        return store.handle(r);
    }));
    dialogs.clear();
    m_faults.clearInjected();
    m_faults.forceNext(FaultInjector::Fault::LostReply);
    QString kept;
    modal.then([&](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EditName"));
        edit->setText(QStringLiteral("周报"));
        QPointer<QDialog> alive(&d);
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        if (!alive || alive->result() == QDialog::Accepted)
            return int(QDialog::Accepted);
        kept = edit->text();
        alive->reject();
        return int(QDialog::Rejected);
    });
    w.newNotesFolder(QStringLiteral("new"), QStringLiteral("sub"));
    QCoreApplication::processEvents();
    const auto injected = m_faults.injected();
    ASSERT_EQ(injected.size(), 1u);
    ASSERT_TRUE(injected.front().stored) << "the store took the folder";
    ASSERT_TRUE(erased);
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("对象不存在！") });
    EXPECT_EQ(kept, QStringLiteral("周报"));
    EXPECT_TRUE(w.treeShowsHeldList(TreeKind::Notes));
    for (QTreeWidgetItem* n : w.TreeViewNotes->allNodes())
        EXPECT_NE(TProjectTree::nodeData(n), 71) << n->text(0).toStdString();
}
