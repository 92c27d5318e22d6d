// Start, first activation and end of the main window.
#include "MainWindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace {

using namespace testservice;

// Follows one configuration file from its creation to the close: the start writes the version but
// no last tab, and closing adds the index of the page shown at that moment.
TEST_F(MainWindowTest, FirstStartCreatesTheConfigurationAndCloseAddsLastTab)
{
    TFormMain& w = start();
    // On a first start there is neither host nor port, so nothing stands around the colon of
    // either address.
    EXPECT_EQ(w.gQzUcenterServer, "http://:/qzucenter/");
    EXPECT_EQ(w.gQzmanageServer, "http://:/qzmanage/");
    EXPECT_EQ(w.gVersion, "5.3.6");
    EXPECT_EQ(w.gLogin, "1");
    EXPECT_EQ(w.windowTitle(), "tarnwick");
    EXPECT_EQ(config("version"), "5.3.6");
    EXPECT_EQ(config("lasttab"), "<none>");
    EXPECT_EQ(w.gConfigIni, configPath());
    EXPECT_EQ(w.gTempPath, dir.path() + "/temp/");

    w.selectPage(4);
    // A spy records only what is emitted after its construction, so it has to exist before
    // close().
    QSignalSpy closed(&w, &TFormMain::closed);
    w.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(config("lasttab"), "4");
}

TEST_F(MainWindowTest, StartPageFollowsLastTabOnlyWithAPostipIndexAndLoadsNothing)
{
    struct Case {
        std::map<QString, QString> keys;
        int page;
        const char* tab;
    };
    // Both values must be numbers for lasttab to count: a missing postipindex, an "x" there or
    // "abc" as lasttab all give page 0. Which number postipindex holds does not matter, as 0 and 2
    // both let lasttab through.
    const Case cases[] = {
        { { { "lasttab", "3" }, { "postipindex", "0" } }, 3, "Dictionary" },
        { { { "lasttab", "3" } }, 0, "Requirement" },
        { { { "lasttab", "6" }, { "postipindex", "x" } }, 0, "Requirement" },
        { { { "lasttab", "abc" }, { "postipindex", "1" } }, 0, "Requirement" },
        { { { "lasttab", "6" }, { "postipindex", "2" } }, 6, "Notes" },
    };
    for (const Case& c : cases) {
        // Each case starts without a file. Otherwise the postipindex of the first case could reach
        // the second, which is about that key being absent.
        QFile::remove(configPath());
        writeConfig(c.keys);
        TFormMain& w = start();
        EXPECT_EQ(w.PageControl->currentIndex(), c.page);
        EXPECT_EQ(w.currentTab(), c.tab);
        // Ends this window before the next case replaces the configuration; w must not be used
        // after this.
        window.reset();
    }
    // Checked after the loop, so it covers all five starts: choosing the start page sends no
    // request to any service.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(MainWindowTest, AppTerminalTicksTheBoxOnlyForOne)
{
    // The text must be exactly "1". "true" is not read as a boolean and the blank in " 1" is not
    // trimmed.
    const std::pair<const char*, bool> cases[]
        = { { "1", true }, { "true", false }, { "0", false }, { " 1", false } };
    for (const auto& [value, ticked] : cases) {
        writeConfig({ { "appterminal", value } });
        EXPECT_EQ(start().CheckBoxApp->isChecked(), ticked) << value;
        window.reset();
    }
}

TEST_F(MainWindowTest, CurrentTabNamesEveryPage)
{
    TFormMain& w = start();
    // In tab order, so the index into this array is also the argument of selectPage().
    const char* names[] = { "Requirement", "Db", "Interface", "Dictionary", "ErrorCode", "Prompt", "Notes" };
    for (int i = 0; i < 7; ++i) {
        w.selectPage(i);
        EXPECT_EQ(w.currentTab(), names[i]);
    }
}

TEST_F(MainWindowTest, TheShownWindowFillsTheWorkAreaFrameIncluded)
{
    TFormMain& w = start();
    firstActivationDismissed(w);
    // Moves the window away from the corner first, so that filling the work area needs a change of
    // position as well as of size.
    w.move(300, 200);
    // Showing the window creates its native window. Before that windowHandle() is null, and the
    // waits below dereference it.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect area = w.screen()->availableGeometry();
    // The offscreen platform frames the window at once; a window manager
    // only after mapping it, and the window is fitted again then.
    EXPECT_TRUE(testsupport::waitFor([&] { return !w.windowHandle()->frameMargins().isNull(); }))
        << "the window was never framed";
    EXPECT_TRUE(testsupport::waitFor([&] { return w.frameGeometry() == area; }));
    // Repeats the comparison of the wait because a failure here prints both rectangles, where the
    // wait only yields false.
    EXPECT_EQ(w.frameGeometry(), area);
    // geometry() leaves the frame out. In an area of 1000 x 800 with margins of 2 and a 30-pixel
    // title bar at the top, it would be 996 x 768.
    EXPECT_EQ(w.geometry(), area.marginsRemoved(w.windowHandle()->frameMargins()));
}

TEST_F(MainWindowTest, CancellingTheLoginEndsTheRunAndStoresTheShownPage)
{
    writeConfig({ { "lasttab", "2" }, { "postipindex", "0" } });
    TFormMain& w = start();
    w.show();
    QSignalSpy closed(&w, &TFormMain::closed);
    // The cast relies on the login being the first modal dialog to come up; the check of the shown
    // titles below confirms it.
    modal.then([](QDialog& d) {
        static_cast<TFormLogin&>(d).ButtonCancel->click();
        return d.result();
    });
    // Calling the handler directly means the login and the close are over when it returns, so the
    // checks need no waiting.
    w.FormActivate();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w.isVisible());
    // The run started on page 2, so storing the shown page keeps 2 and does not fall back to 0.
    EXPECT_EQ(config("lasttab"), "2");
    EXPECT_EQ(modal.shown(), QStringList({ "登录" }));
}

TEST_F(MainWindowTest, CancellingTheProjectChoiceWithoutAProjectEndsTheRun)
{
    writeConfig();
    TFormMain& w = start();
    w.show();
    QSignalSpy closed(&w, &TFormMain::closed);
    // Replies are used in the order queued: the login succeeds, then the project dialog is
    // rejected. With no project open there is nothing to go back to, and the window closes.
    modal.then(loginWith(demo::kUser, demo::kPassword)).then(rejectIt());
    w.FormActivate();
    EXPECT_EQ(modal.shown(), QStringList({ "登录", "打开项目" }));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(config("lasttab"), "0");
}

TEST_F(MainWindowTest, TheLoginAndProjectChoiceComeOnceOnTheFirstActivation)
{
    writeConfig();
    TFormMain& w = start();
    modal.then(loginWith(demo::kUser, demo::kPassword)).then(openProject(demo::kProjectName));
    QEvent activate(QEvent::WindowActivate);
    // Two activations before any event is processed, then a third afterwards: neither one arriving
    // while the first may still have work queued nor a later one may start the dialogs again.
    QCoreApplication::sendEvent(&w, &activate);
    QCoreApplication::sendEvent(&w, &activate);
    QCoreApplication::processEvents();
    QCoreApplication::sendEvent(&w, &activate);
    QCoreApplication::processEvents();
    // The exact list of titles proves the "once", as a repeated login would add a third entry.
    EXPECT_EQ(modal.shown(), QStringList({ "登录", "打开项目" }));
    EXPECT_EQ(w.windowTitle(), "tarnwick " + demo::kProjectName);
}

TEST_F(MainWindowTest, ClosingEmptiesTheTemporaryFolderButKeepsIt)
{
    TFormMain& w = start();
    // Nested folders, each level below temp with a file of its own, so that emptying has to work
    // recursively.
    QDir(dir.path()).mkpath("temp/sub/deeper");
    for (const char* name : { "temp/rich2024", "temp/sub/a.txt", "temp/sub/deeper/b" }) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    w.close();
    QDir temp(dir.path() + "/temp");
    EXPECT_TRUE(temp.exists());
    // Hidden entries count as leftovers too. Without NoDotAndDotDot the list would hold "." and
    // ".." and could not be empty.
    EXPECT_TRUE(temp.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(MainWindowTest, APageLoadsWhenFirstClickedNeverOnAProgrammaticChange)
{
    TFormMain& w = startLoggedIn();
    w.gProjectOpened = true;
    // The project is filled in by hand, without the project dialog, so the hits counted below come
    // from the page changes alone.
    w.gProjectId = demo::kProjectCode;
    w.gTarnwickServer = projectServer();
    // The notes page asks the Manage service, while the other pages ask the project service.
    w.gQzmanageServer = service.baseAddress(Listener::Manage);

    // The 查看 menu chooses a page without loading it.
    w.findChild<QAction*>("N15")->trigger();
    EXPECT_EQ(w.PageControl->currentIndex(), 3);
    EXPECT_EQ(hits("/tarnwick/DataDictionaryList"), 0);

    struct Step {
        int page;
        const char* path;
        int expectedHits;
    };
    // expectedHits is the total so far, not the hits of one step, so the second visits to pages 1
    // and 0 still expect 1. Page 3 was already shown through the menu but not loaded, so its first
    // click has to fetch the list.
    const Step steps[] = {
        { 1, "/tarnwick/DatabaseList", 1 },
        { 2, "/tarnwick/InterfacesFolderList", 1 },
        { 1, "/tarnwick/DatabaseList", 1 },
        { 4, "/tarnwick/ErrorCodeList", 1 },
        { 5, "/tarnwick/PromptList", 1 },
        { 6, "/qzmanage/NotesFolderList", 1 },
        { 0, "/tarnwick/RequirementFolderList", 1 },
        { 3, "/tarnwick/DataDictionaryList", 1 },
        { 0, "/tarnwick/RequirementFolderList", 1 },
    };
    for (const Step& s : steps) {
        QTest::mouseClick(
            w.PageControl->tabBar(), Qt::LeftButton, {}, w.PageControl->tabBar()->tabRect(s.page).center());
        EXPECT_EQ(w.PageControl->currentIndex(), s.page);
        EXPECT_EQ(hits(s.path), s.expectedHits) << s.path;
    }
    EXPECT_TRUE(w.hasLoadDb && w.hasLoadInterface && w.hasLoadDictionary && w.hasLoadErrorCode
        && w.hasLoadPrompt && w.hasLoadNotes && w.hasLoadRequirement);
}

TEST_F(MainWindowTest, AFailedPageLoadIsTriedAgainOnTheNextVisit)
{
    TFormMain& w = startLoggedIn();
    w.gProjectId = demo::kProjectCode;
    w.gTarnwickServer = projectServer();
    // Only one request gets this reply; the next one is answered normally, which lets the second
    // visit succeed.
    service.scriptOnce(Listener::Project, "/tarnwick/ErrorCodeList", Reply::json(R"({"code":"999"})"));
    // setCurrentIndex() on the tab widget counts as a visit and loads the list, unlike the menu
    // item in the test above.
    w.PageControl->setCurrentIndex(4);
    EXPECT_FALSE(w.hasLoadErrorCode);
    // Leaving the page is needed, because setting the index it already has emits no change signal
    // and would not load again.
    w.PageControl->setCurrentIndex(0);
    w.PageControl->setCurrentIndex(4);
    EXPECT_TRUE(w.hasLoadErrorCode);
    EXPECT_EQ(service.requests(Listener::Project).size(), 3u); // two tries and the requirement page
}

TEST_F(MainWindowTest, EachPageClickedPaintsOnceWhenItsListNeedsScrolling)
{
    // Lists long enough for scroll bars: shown for the first time and filled,
    // a page settles its scroll bars and sizes before it paints, once.
    nlohmann::ordered_json codes = nlohmann::ordered_json::array();
    nlohmann::ordered_json prompts = nlohmann::ordered_json::array();
    nlohmann::ordered_json dictionaries = nlohmann::ordered_json::array();
    for (int i = 1; i <= 300; ++i) {
        const std::string n = std::to_string(i);
        codes.push_back({ { "id", n }, { "code", "E" + n }, { "descs", "d" + n } });
        prompts.push_back({ { "id", n }, { "code", "P" + n }, { "name", "p" + n }, { "descs", "d" + n } });
        dictionaries.push_back({ { "datadictionaryid", n }, { "code", "dict_" + n }, { "name", "n" + n },
            { "type", i % 4 ? "0" : "1" }, { "base", "0" } });
    }
    store.setList(demo::kProjectCode, QStringLiteral("ErrorCodeList"), codes);
    store.setList(demo::kProjectCode, QStringLiteral("PromptList"), prompts);
    store.setList(demo::kProjectCode, QStringLiteral("DataDictionaryList"), dictionaries);
    // Starts on the database page, which is not among the pages clicked below, so the first click
    // on each of those is a true first visit.
    writeConfig({ { "lasttab", "1" }, { "postipindex", "0" } });
    TFormMain& w = openDemoByActivation();
    showFitted(w);

    struct PaintCounter : QObject {
        QWidget* page = nullptr;
        std::map<QObject*, int> paints;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // The filter sits on the application and sees the events of every object, so it keeps
            // only paints of the page and its descendants. isWidgetType() has to come before the
            // cast to QWidget.
            if (e->type() == QEvent::Paint && o->isWidgetType()
                && (o == page || page->isAncestorOf(static_cast<QWidget*>(o))))
                ++paints[o];
            // Returning false passes the event on; otherwise nothing would be painted.
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    // Each page loaded by its first click, then shown again by a second.
    for (int page : { 4, 5, 3, 0, 6, 2, 4, 5, 3, 0, 6, 2 }) {
        // Set before the click, so that the page's first paint is already counted and paints of
        // the page before are dropped.
        counter.page = w.PageControl->widget(page);
        counter.paints.clear();
        QTest::mouseClick(
            w.PageControl->tabBar(), Qt::LeftButton, {}, w.PageControl->tabBar()->tabRect(page).center());
        ASSERT_TRUE(testsupport::waitFor([&] { return counter.paints.count(counter.page) != 0; })) << page;
        // Whatever the click queued for later (timers, deferred layouts) has
        // had its turn by now: a second paint would show.
        QTest::qWait(100);
        // Only widgets that painted at all are in the map, so hidden ones are not held to a count
        // of 1. The page itself is checked separately below.
        for (const auto& [widget, count] : counter.paints)
            EXPECT_EQ(count, 1) << "page " << page << ": " << widget->metaObject()->className() << " "
                                << widget->objectName().toStdString() << " of "
                                << widget->parent()->metaObject()->className() << " "
                                << widget->parent()->objectName().toStdString();
        EXPECT_EQ(counter.paints[counter.page], 1) << page;
    }
    qApp->removeEventFilter(&counter);
    EXPECT_TRUE(w.hasLoadErrorCode && w.hasLoadPrompt && w.hasLoadDictionary);
}

} // namespace
