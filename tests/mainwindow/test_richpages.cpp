// The requirement and note pages against the test service, its token server
// and its object store holding the demo documents.
#include "MainWindowFixture.h"
#include "controls/FindDialog.h"
#include "mainwindow/DialogFactory.h"
#include "platform/Clock.h"
#include "platform/HttpTransport.h"
#include "platform/RichDoc.h"
#include "service/CloudTransfer.h"
#include "testservice/CloudServers.h"
#include "testservice/DemoDocuments.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextImageFormat>
#include <functional>

using testservice::CloudListener;
using testservice::CloudReply;

namespace {

// Opens the demo project in a real main window, moves the selection in its requirement and note
// trees, and checks what the pages then hold. A click makes the window ask the project service for
// the item's info, obtain credentials from the token server and fetch the document from the object
// store into a file in the temp folder. The tests compare the view's text, the remembered file
// name, the logged requests and the dialogs. SetUp installs the process-wide clock and transport
// that TearDown must withdraw again. Table-driven tests build a window per case and drop it with
// window.reset() before the next.
class RichPagesTest : public MainWindowTest {
protected:
    // The base class sets up first. The documents are in the store before a test can click, and
    // the clock and transport are replaced last, after the base class has finished with its own
    // set-up.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        testservice::demo::putDocuments(cloud);
        // The clock starts at the present time and then stands still until a test moves it. File
        // names and the age of the credentials therefore change by known amounts.
        clock.local = QDateTime::currentDateTime();
        Clock::setInstance(&clock);
        HttpTransport::setInstance(&redirect);
    }
    // Both instances are plain pointers to members of this fixture, so they are taken back while
    // those members still exist. Left in place they would dangle once the test object is
    // destroyed.
    void TearDown() override
    {
        HttpTransport::setInstance(nullptr);
        Clock::setInstance(nullptr);
        MainWindowTest::TearDown();
    }

    // Opens the demo project and points the token and store hosts at the test servers. The
    // addresses are written before the trees are filled, so they are in the settings before the
    // first click can load a document.
    TFormMain& open()
    {
        TFormMain& w = openDemoProject();
        IniFile ini(configPath());
        ini.writeString(QStringLiteral("System"), QStringLiteral("tokenip"), QStringLiteral("localhost"));
        ini.writeString(QStringLiteral("System"), QStringLiteral("osshost"), cloud.storeHost());
        w.initRequirement();
        w.initNotes();
        return w;
    }
    // The same in a window on show, as the user has it: its first activation
    // ran the login and the project choice, so that no later pass of the
    // event loop runs them.
    TFormMain& openShown()
    {
        TFormMain& w = openDemoByActivation();
        IniFile ini(configPath());
        ini.writeString(QStringLiteral("System"), QStringLiteral("tokenip"), QStringLiteral("localhost"));
        ini.writeString(QStringLiteral("System"), QStringLiteral("osshost"), cloud.storeHost());
        w.initRequirement();
        w.initNotes();
        // The tests that use this window send real key and mouse events, so the page is chosen and
        // the window is exposed before it is handed out.
        w.selectPage(0);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
    // Looks an item up by its id and gives nullptr when the tree has none, which the delete test
    // uses as its proof. Passed on to setSelected, that nullptr clears the selection, so a
    // mistyped id in click() selects nothing and reports no failure by itself.
    static QTreeWidgetItem* node(TProjectTree* tree, int id)
    {
        for (QTreeWidgetItem* n : tree->allNodes())
            if (TProjectTree::nodeData(n) == id)
                return n;
        return nullptr;
    }
    // A click a second later than the last, so that every load's file has a
    // name of its own.
    void click(TProjectTree* tree, int id)
    {
        // The clock moves before the signal because the load takes its file name while Click is
        // being handled.
        clock.local = clock.local.addSecs(1);
        // Selecting from code loads nothing; the Click signal emitted after it is what starts the
        // load.
        tree->setSelected(node(tree, id));
        emit tree->Click();
    }
    // Both counts run from the last cloud.clearLog(), or from the start of the test if there was
    // none.
    std::size_t tokenRequests() const { return cloud.requests(CloudListener::Token).size(); }
    std::size_t storeRequests() const { return cloud.requests(CloudListener::Store).size(); }

    // Declared ahead of the redirect, whose initializer asks it for the token server's port.
    // Members are built in the order of declaration, so swapping the two would read an object not
    // yet constructed.
    testservice::CloudServers cloud;
    // Requests to port 8024 are passed on to the port where the test's token server really
    // listens. Others go through the transport that was installed when the fixture was
    // constructed.
    testservice::PortRedirectTransport redirect { HttpTransport::instance(), 8024,
        cloud.port(CloudListener::Token) };
    FixedClock clock;
};

// The general message of a failed load. When the download itself failed, it follows a more exact
// message that names the object.
const char kLoadFailed[] = "加载文件失败！";

} // namespace

// What a newcomer meets: every document of the demo project shows.
TEST_F(RichPagesTest, EveryDemoDocumentShows)
{
    TFormMain& w = open();
    for (const auto& d : testservice::demo::documents()) {
        SCOPED_TRACE(d.object.toStdString());
        // The kind of the document decides both the tree that is clicked and the view that is
        // read, so one loop covers both pages.
        const bool note = d.kind == testservice::demo::Document::Note;
        click(note ? w.TreeViewNotes : w.TreeViewRequirement, d.itemId.toInt());
        const QString text = (note ? w.RichViewEditNotes : w.RichViewEditRequirement)->toPlainText();
        EXPECT_FALSE(text.trimmed().isEmpty());
        // The notice for an older format is text too and would pass the check above, so it is
        // ruled out separately.
        EXPECT_FALSE(text.contains(RichDoc::oldFormatNotice())) << text.toStdString();
    }
    // Checked once after the loop: the dialogs are not cleared in between, so a message from an
    // earlier document is still here.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// Runs one click per case in a window of its own and compares four things: the messages, the
// view's text, the number of info requests and the remembered file name. The arrange step prepares
// the servers for that click.
TEST_F(RichPagesTest, TheRequirementViewShowsTheSelectedDocumentOrTellsWhyNot)
{
    // The second demo document must be the one of requirement 602, because the "object missing"
    // case clicks 602 and expects this name in the message.
    const QString missing = testservice::demo::documents().at(1).object;
    struct Case {
        const char* name;
        int id;
        std::function<void()> arrange;
        QStringList messages;
        QString shown; // a part of the view's text; empty: the view is empty
        // True where the click must leave a file name behind, with the file on disk and its
        // picture loaded. The older format shows a notice but keeps no file name, so it is false
        // there.
        bool fileKept;
    } cases[] = {
        { "document with a picture", 601, nullptr, {}, "下单响应时间不超过 1 秒", true },
        { "folder: no request", 62, nullptr, {}, "", false },
        { "older format", 603, [this] { testservice::demo::putOlderFormat(cloud, QStringLiteral("603")); },
            {}, RichDoc::oldFormatNotice(), false },
        { "info refused", 601,
            [this] {
                service.scriptOnce(testservice::Listener::Project, "/tarnwick/RequirementInfo",
                    testservice::Reply::json(R"({"code":"999"})"));
            },
            { kLoadFailed }, "", false },
        { "ok without rows", 601,
            [this] {
                // The code says ok, but the data is an object where a list of rows is expected.
                // That counts as a failed load, not as an empty document.
                service.scriptOnce(testservice::Listener::Project, "/tarnwick/RequirementInfo",
                    testservice::Reply::json(R"({"code":"ok","data":{"content":7}})"));
            },
            { kLoadFailed }, "", false },
        { "never saved", 601,
            [this] {
                // A row with empty content means that nothing was saved yet. The page is emptied
                // and no message appears, unlike the case before.
                service.scriptOnce(testservice::Listener::Project, "/tarnwick/RequirementInfo",
                    testservice::Reply::json(
                        R"({"code":"ok","data":[{"requirementid":"601","content":""}]})"));
            },
            {}, "", false },
        { "token refused", 601, [this] { cloud.setAcceptedPassStrings({}); }, { kLoadFailed }, "", false },
        { "object missing", 602,
            [this] {
                // The info and the token succeed here and only the fetch fails, so two messages
                // come in this order: the download's own, then the general one.
                cloud.scriptOnce(CloudListener::Store,
                    { 404, "<Error><Code>NoSuchKey</Code></Error>", "application/xml" });
            },
            { QStringLiteral("下载文件出错：") + missing, kLoadFailed }, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMain& w = open();
        // The page starts with a name and a text that are not its own. Without them an expected
        // empty page would prove nothing, since a new window is empty anyway.
        w.gCurrentRequirementFileName = QStringLiteral("previous document");
        w.RichViewEditRequirement->setPlainText(QStringLiteral("previous text"));
        // Arranged after open(), so that a one-time reply waits for the click and is not used up
        // while the project opens.
        if (c.arrange)
            c.arrange();
        // Drops the requests and messages of opening the project, so that the checks below see
        // those of the click.
        service.clearLog();
        dialogs.clear();

        click(w.TreeViewRequirement, c.id);

        EXPECT_EQ(dialogs.texts(), c.messages);
        const QString text = w.RichViewEditRequirement->toPlainText();
        if (c.shown.isEmpty())
            EXPECT_EQ(text, "");
        else
            EXPECT_TRUE(text.contains(c.shown)) << text.toStdString();
        int infos = 0;
        for (const auto& r : service.requests())
            infos += r.path() == "/tarnwick/RequirementInfo";
        // Id 62 is the folder, which has no document to ask about. The other cases ask exactly
        // once, so a refused reply is not tried again.
        EXPECT_EQ(infos, c.id == 62 ? 0 : 1);
        if (c.fileKept) {
            const QString file = w.gCurrentRequirementFileName;
            // The name is "rich" and 22 digits in the temp folder of the test's own directory. The
            // directory is escaped because its path may hold characters with a meaning in a
            // pattern.
            EXPECT_TRUE(QRegularExpression(
                QStringLiteral("^%1/temp/rich\\d{14}\\d{8}$").arg(QRegularExpression::escape(dir.path())))
                            .match(file)
                            .hasMatch())
                << file.toStdString();
            EXPECT_TRUE(QFileInfo::exists(file));
            // The picture came with the document.
            QTextImageFormat image;
            // Walks the text fragments and keeps the last image format met. If there is no image,
            // the name stays empty, the lookup below finds no resource and the check fails.
            for (QTextBlock b = w.RichViewEditRequirement->document()->begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().isImageFormat())
                        image = it.fragment().charFormat().toImageFormat();
            EXPECT_FALSE(w.RichViewEditRequirement->document()
                             ->resource(QTextDocument::ImageResource, QUrl(image.name()))
                             .value<QImage>()
                             .isNull());
        } else {
            EXPECT_EQ(w.gCurrentRequirementFileName, "");
        }
        for (const auto& r : cloud.requests(CloudListener::Store))
            EXPECT_EQ(r.method, "GET"); // nothing is ever uploaded
        // The next case needs a new window, and the pass strings are set again because "token
        // refused" emptied them. The cleared log keeps the check on the store's requests to one
        // case at a time.
        window.reset();
        cloud.setAcceptedPassStrings({ CloudTransfer::kDownloadPassStr, CloudTransfer::kUploadPassStr });
        cloud.clearLog();
    }
}

// Counts token and store requests over four loads. The first three share one token; the fourth
// comes after the half hour and needs a second.
TEST_F(RichPagesTest, CredentialsServeLoadsForHalfAnHour)
{
    TFormMain& w = open();
    click(w.TreeViewRequirement, 601);
    click(w.TreeViewRequirement, 602);
    EXPECT_EQ(tokenRequests(), 1u);
    EXPECT_EQ(storeRequests(), 2u);
    // Every load fetches into a new file.
    const QString second = w.gCurrentRequirementFileName;
    // The document 601 was loaded before, but it is fetched again and not taken from the earlier
    // file, so the name differs from the last one.
    click(w.TreeViewRequirement, 601);
    EXPECT_NE(w.gCurrentRequirementFileName, second);

    // With the second that each click adds, the token is fetched at second 1 and the last click
    // comes at 3 + 1800 + 1 = 1804. The token is then 1803 seconds old, just past its 1800.
    clock.local = clock.local.addSecs(30 * 60);
    // The servers' clock moves by the same half hour, so that both sides agree on the time when
    // the new credentials are used.
    cloud.setClockOffset(30 * 60);
    click(w.TreeViewRequirement, 602);
    EXPECT_EQ(tokenRequests(), 2u);
    // The text proves that the second token works, not merely that it was asked for.
    EXPECT_TRUE(w.RichViewEditRequirement->toPlainText().contains("普通用户"));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// Covers the two ways to a load besides a click: a key released in the tree after the selection
// moved, and the deletion of the selected item.
TEST_F(RichPagesTest, TreeKeysAndDeletesReloadTheViews)
{
    TFormMain& w = open();
    w.TreeViewNotes->setSelected(node(w.TreeViewNotes, 701));
    // The signal is emitted by hand after the selection was set. The page reacts because the
    // selection is no longer the item it shows.
    emit w.TreeViewNotes->KeyUp(Qt::Key_Down);
    EXPECT_TRUE(w.RichViewEditNotes->toPlainText().contains("启动会纪要"));
    EXPECT_FALSE(w.gCurrentNotesFileName.isEmpty());
    w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 601));
    emit w.TreeViewRequirement->KeyUp(Qt::Key_Up);
    const QString shown = w.gCurrentRequirementFileName;
    EXPECT_TRUE(w.RichViewEditRequirement->toPlainText().contains("项目概述"));

    // The deleted document does not stay on show.
    clock.local = clock.local.addSecs(1);
    // The answer is queued before the call, because deleteRequirement asks its question while it
    // runs. The clock has moved a second, so a load that follows the deletion cannot reuse the old
    // file name.
    dialogs.answerYes();
    w.deleteRequirement();
    EXPECT_EQ(node(w.TreeViewRequirement, 601), nullptr);
    EXPECT_FALSE(w.RichViewEditRequirement->toPlainText().contains("项目概述"));
    EXPECT_NE(w.gCurrentRequirementFileName, shown);
    dialogs.answerYes();
    w.TreeViewNotes->setSelected(node(w.TreeViewNotes, 701));
    w.deleteNotes();
    EXPECT_EQ(node(w.TreeViewNotes, 701), nullptr);
    EXPECT_FALSE(w.RichViewEditNotes->toPlainText().contains("启动会纪要"));
}

TEST_F(RichPagesTest, ADoubleClickEditsOnlyWhereTheEditItemIsOffered)
{
    TFormMain& w = open();
    QStringList opened; // the editor's mode, each time it is shown
    // An empty dialog takes the editor's place. The launcher sets its properties before it is
    // shown, and these are what the test reads.
    DialogFactory::add(QStringLiteral("TFormRichEdit"), [](QWidget* parent) { return new QDialog(parent); });
    // Notes the mode as type and sign, for example "Requirement/edit", then answers as a cancelled
    // dialog. The dialog is released with deleteLater because it is still in use while this
    // function runs.
    const auto record = [&opened](QDialog& d) {
        opened << d.property("signType").toString() + QLatin1Char('/') + d.property("sEditSign").toString();
        d.deleteLater();
        return int(QDialog::Rejected);
    };
    // Two answers for the two openings expected, one per page.
    modal.then(record).then(record);

    click(w.TreeViewRequirement, 61);
    // Item 61 is a folder, so the double click has no document to edit.
    w.RichViewEditRequirementDblClick();
    EXPECT_TRUE(opened.isEmpty());
    click(w.TreeViewRequirement, 601);
    w.RichViewEditRequirementDblClick();
    click(w.TreeViewNotes, 701);
    w.RichViewEditNotesDblClick();
    EXPECT_EQ(opened, QStringList({ "Requirement/edit", "Notes/edit" }));

    // Without the right to change documents the view is read-only.
    w.gFuncs = QStringLiteral("requirement:r,notes:r");
    // With the sign r alone neither page may open the editor, so the list stays at the two entries
    // from before.
    w.RichViewEditRequirementDblClick();
    w.RichViewEditNotesDblClick();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    // Until the editor is there, its launcher says so.
    DialogFactory::add(QStringLiteral("TFormRichEdit"), nullptr);
    w.EditRequirementContent(QStringLiteral("edit"));
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("TFormRichEdit 尚未提供") });
}

// Takes the dialog through the match below, the match above and a word that is not there, reading
// the position of the view's selection after each step.
TEST_F(RichPagesTest, TheViewsFindDialogSelectsMatchesBothWays)
{
    TFormMain& w = open();
    click(w.TreeViewRequirement, 601);
    QTextBrowser* view = w.RichViewEditRequirement;
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    TFindDialog* find = w.FindDialogRichViewRequirement;
    ASSERT_TRUE(find->isVisible());
    EXPECT_FALSE(find->CheckBoxWholeWord->isHidden());

    find->setFindText(QStringLiteral("订单"));
    find->ButtonFindNext->click();
    // Remembered as the fixed point: the second search must land behind it and the upward one must
    // come back to it.
    const int first = view->textCursor().selectionStart();
    EXPECT_EQ(view->textCursor().selectedText(), "订单");
    find->ButtonFindNext->click();
    EXPECT_GT(view->textCursor().selectionStart(), first);
    find->setDown(false);
    find->ButtonFindNext->click();
    EXPECT_EQ(view->textCursor().selectionStart(), first);
    find->setFindText(QStringLiteral("不存在的词"));
    find->ButtonFindNext->click();
    EXPECT_EQ(view->textCursor().selectionStart(), first); // a miss shows nothing and moves nothing
    EXPECT_TRUE(dialogs.texts().isEmpty());

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    // Lengths are compared, not texts: Qt puts its own paragraph separator into selectedText where
    // toPlainText has a line feed, one character for one.
    EXPECT_EQ(view->textCursor().selectedText().size(), view->toPlainText().size());
}

TEST_F(RichPagesTest, OnlyTheLeftButtonsDoubleClickEditsTheShownDocument)
{
    TFormMain& w = openShown();
    click(w.TreeViewRequirement, 601);
    int opened = 0;
    DialogFactory::add(QStringLiteral("TFormRichEdit"), [](QWidget* parent) { return new QDialog(parent); });
    // A single answer is queued, for the left button. The count is checked before that click too,
    // so an opening by another button shows up by itself.
    modal.then([&opened](QDialog& d) {
        ++opened;
        d.deleteLater();
        return int(QDialog::Rejected);
    });
    // In a scrolling text view mouse events arrive at the viewport, so the clicks are sent there
    // and not to the view.
    QWidget* viewport = w.RichViewEditRequirement->viewport();
    for (Qt::MouseButton b : { Qt::RightButton, Qt::MiddleButton })
        QTest::mouseDClick(viewport, b, {}, QPoint(20, 20));
    EXPECT_EQ(opened, 0);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(opened, 1);
    DialogFactory::add(QStringLiteral("TFormRichEdit"), nullptr);
}

// The page never shows one item's document while another is selected: a move
// without a load of its own empties it, and a key that moved the selection
// loads what it moved onto.
TEST_F(RichPagesTest, EveryMoveOfTheSelectionEmptiesOrReloadsThePage)
{
    // The move is run on a page that already shows 601. The expected text and number of loads tell
    // whether it had to empty the page, reload it or leave it alone.
    struct Case {
        const char* name;
        bool notes;
        std::function<void(TFormMain&)> move;
        const char* shows; // a part of the page's text; empty: the page is empty
        int loads; // info requests the move made
    } cases[] = {
        { "a command selects another requirement", false,
            [](TFormMain& w) { w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 602)); }, "",
            0 },
        { "the selection is cleared, then the shown requirement selected", false,
            [](TFormMain& w) {
                // Coming back to 601 does not bring its document back, because selecting from code
                // never loads.
                w.TreeViewRequirement->setSelected(nullptr);
                w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 601));
            },
            "", 0 },
        { "the tree is rebuilt", false, [](TFormMain& w) { w.initRequirement(); }, "", 0 },
        { "a command selects a folder", false,
            [](TFormMain& w) { w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 61)); }, "",
            0 },
        { "End in the notes tree", true,
            [](TFormMain& w) {
                // Starts on the folder 71, so that End really moves the selection, here onto the
                // note 701, which costs one info request.
                w.TreeViewNotes->setSelected(node(w.TreeViewNotes, 71));
                QTest::keyClick(w.TreeViewNotes, Qt::Key_End);
            },
            "启动会纪要", 1 },
        { "Home in the requirement tree", false,
            [](TFormMain& w) { QTest::keyClick(w.TreeViewRequirement, Qt::Key_Home); }, "", 0 },
        { "a key that moves nothing", false,
            [](TFormMain& w) { QTest::keyClick(w.TreeViewRequirement, Qt::Key_Shift); }, "项目概述", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMain& w = openShown();
        // Home and End go to the first and last row on view. Collapsed folders would hide the
        // items that the cases expect to reach.
        w.TreeViewRequirement->expandAll();
        w.TreeViewNotes->expandAll();
        click(w.TreeViewRequirement, 601);
        click(w.TreeViewNotes, 701);
        // The notes page is emptied again, so that its text after End can come only from a new
        // load.
        w.TreeViewNotes->setSelected(nullptr);
        ASSERT_TRUE(w.RichViewEditRequirement->toPlainText().contains("项目概述"));
        ASSERT_EQ(w.RichViewEditNotes->toPlainText(), "");
        const QString shownFile = w.gCurrentRequirementFileName;
        service.clearLog();
        dialogs.clear();
        // A load made by the move would now get another file name, which the comparison with
        // shownFile would reveal.
        clock.local = clock.local.addSecs(1);

        c.move(w);

        QTextBrowser* view = c.notes ? w.RichViewEditNotes : w.RichViewEditRequirement;
        const QString& file = c.notes ? w.gCurrentNotesFileName : w.gCurrentRequirementFileName;
        if (QByteArray(c.shows).isEmpty()) {
            EXPECT_EQ(view->toPlainText(), "");
            EXPECT_EQ(file, "");
        } else {
            EXPECT_TRUE(view->toPlainText().contains(QString::fromUtf8(c.shows)));
            EXPECT_FALSE(file.isEmpty());
            // For the notes case the right side is false: the file must not be the requirement's.
            // For the key that moves nothing it is true: still the same file, not a fresh copy.
            EXPECT_EQ(file == shownFile, !c.notes);
        }
        int infos = 0;
        for (const auto& r : service.requests())
            infos += r.path().endsWith("Info");
        EXPECT_EQ(infos, c.loads);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        window.reset();
    }
}

// Where the editor of the selected document starts: never from a file that
// is not that item's own.
TEST_F(RichPagesTest, TheEditorStartsFromTheSelectedItemsOwnDocumentOrNotAtAll)
{
    // The expected start has three forms: a part of a text, an empty string for an empty document,
    // and null where editing is refused.
    struct Case {
        const char* name;
        int id;
        bool shownFirst; // a click showed it before 编辑
        std::function<void()> arrange;
        const char* starts; // a part of the text it starts from; "" empty; null: refused
        QStringList messages;
    } cases[] = {
        { "the shown document", 601, true, nullptr, "项目概述", {} },
        { "selected without a load", 602, false, nullptr, "普通用户", {} },
        { "older format", 603, true, nullptr, nullptr, { kLoadFailed } },
        { "a folder", 62, false, nullptr, nullptr, {} },
        { "never saved", 602, false,
            [this] {
                // An item without content may be edited, starting from nothing. It is not treated
                // as an error.
                service.scriptOnce(testservice::Listener::Project, "/tarnwick/RequirementInfo",
                    testservice::Reply::json(
                        R"({"code":"ok","data":[{"requirementid":"602","content":""}]})"));
            },
            "", {} },
        { "the download fails", 602, false,
            [this] {
                // The item is selected without a load, so the download happens inside
                // documentToEdit and its failure refuses the edit.
                cloud.scriptOnce(CloudListener::Store, { 500, "broken", "text/plain" });
            },
            nullptr,
            { QStringLiteral("下载文件出错：") + testservice::demo::documents().at(1).object, kLoadFailed } },
    };
    // No other case reads the requirement 603.
    testservice::demo::putOlderFormat(cloud, QStringLiteral("603"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMain& w = open();
        // Every case shows 601 first. If the editor wrongly fell back on the page's earlier file,
        // it would start from that text or path and the checks would notice.
        click(w.TreeViewRequirement, 601);
        if (c.shownFirst)
            click(w.TreeViewRequirement, c.id);
        else
            w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, c.id));
        // Comes after the selection, so that the one-time reply meets the request made by
        // documentToEdit.
        if (c.arrange)
            c.arrange();
        dialogs.clear();

        const std::optional<QString> start = w.documentToEdit(true);

        EXPECT_EQ(dialogs.texts(), c.messages);
        // No value means that there is nothing to edit, while an empty string means an empty
        // document. Mixing them up would open an empty editor over an item that could not be read.
        if (!c.starts) {
            EXPECT_FALSE(start.has_value());
        } else if (!*c.starts) {
            ASSERT_TRUE(start.has_value());
            EXPECT_EQ(*start, "");
        } else {
            ASSERT_TRUE(start.has_value());
            // The load made for the editor also becomes the page's remembered file, so both name
            // the same path.
            EXPECT_EQ(*start, w.gCurrentRequirementFileName);
            QTextDocument doc;
            // Reads the file back from disk, since the path alone does not show whose document it
            // holds.
            EXPECT_EQ(RichDoc::load(*start, doc), RichDoc::LoadResult::Loaded);
            EXPECT_TRUE(doc.toPlainText().contains(QString::fromUtf8(c.starts)))
                << doc.toPlainText().toStdString();
        }
        window.reset();
    }
}
