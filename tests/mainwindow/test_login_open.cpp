// The login dialog, the open-project dialog and the project switch, against
// the test service.
#include "MainWindowFixture.h"

#include "mainwindow/UnitAbout.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

namespace {

using namespace testservice;

// Stands for a request that fails in transport rather than with an error code: the flag asks the
// service to drop the connection unanswered. The project switch test uses it for the rights fetch.
Reply closedConnection()
{
    Reply r;
    r.closeWithoutReply = true;
    return r;
}

// Each row runs one login in a window of its own. The driver types the row's credentials, presses
// the login button once, notes what the dialog looks like and then rejects it, so FormActivate
// returns and the effects on the window, the messages and the requests can be checked.
TEST_F(MainWindowTest, LoginRepliesAsATable)
{
    struct Case {
        const char* user;
        const char* password;
        std::optional<Reply> scripted; // none: the store answers
        const char* message;
        // Object name of the box that must hold the focus after the message. Null skips the check,
        // as in the three scripted rows.
        const char* focused;
    };
    const Case cases[] = {
        { "demo", "wrong", std::nullopt, "用户名或密码错误！", "EditPassword" },
        { "nobody", "x", std::nullopt, "用户名不存在！", "EditUser" },
        { "newcomer", "newcomer", std::nullopt, "待分配权限！", "EditUser" },
        { "disabled", "disabled", std::nullopt, "当前用户已被禁用！", "EditUser" },
        { "demo", "demo123", Reply::json(R"({"code":"995"})"), "当前版本已经不被支持，请安装最新版！",
            nullptr },
        { "demo", "demo123", Reply::json(R"({"code":"123"})"), "网络连接错误！", nullptr },
        { "demo", "demo123", Reply::json("not json"), "网络连接错误！", nullptr },
        { "   ", "x", std::nullopt, "用户名不能为空！", "EditUser" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Declared inside the loop so that every row starts with empty records; the exact message
        // list and the shell call count below would otherwise include earlier rows.
        ScriptedDialogs caseDialogs;
        ShellRecorder caseShell;
        writeConfig();
        TFormMain& w = start();
        w.show();
        if (c.scripted)
            service.scriptOnce(Listener::UserCentre, "/qzucenter/Login", *c.scripted);
        // Taken after start(), so only requests made from the login onwards count as sent.
        const int before = int(service.requests().size());
        bool stayedOpen = false;
        QString focused;
        modal.then([&](QDialog& d) {
            auto& login = static_cast<TFormLogin&>(d);
            login.EditUser->setText(QString::fromUtf8(c.user));
            login.EditPassword->setText(QString::fromUtf8(c.password));
            login.ButtonLogin->click();
            // Visibility and focus have to be read here, before reject() hides the dialog.
            stayedOpen = d.isVisible();
            focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
            EXPECT_EQ(login.EditUser->text(), QString::fromUtf8(c.user));
            d.reject();
            return d.result();
        });
        w.FormActivate();
        EXPECT_EQ(caseDialogs.texts(), QStringList({ QString::fromUtf8(c.message) }));
        EXPECT_TRUE(stayedOpen);
        if (c.focused) {
            EXPECT_EQ(focused, c.focused);
        }
        // "1" is the value left when no login succeeded; the tests that log in expect "0".
        EXPECT_EQ(w.gLogin, "1");
        EXPECT_FALSE(w.isVisible()) << "giving up the login ends the run";
        const bool sent = int(service.requests().size()) > before;
        // A name of blanks only must be refused without a request: "   " trims to length 0, so
        // nothing may be sent, while "demo" trims to 4 and must reach the service.
        EXPECT_EQ(sent, QString::fromUtf8(c.user).trimmed().size() > 0);
        // The prefix needs all four characters, because the message for the disabled user also
        // begins with 当前 but must not open a download.
        const bool download = QString::fromUtf8(c.message).startsWith("当前版本");
        // Asserted rather than expected, since front() below must not run on an empty list.
        ASSERT_EQ(caseShell.calls().size(), download ? 1u : 0u);
        if (download) {
            EXPECT_TRUE(caseShell.calls().front().target.startsWith("https://"));
        }
        // Destroys this row's window while its recorders still exist; they go out of scope only at
        // the end of the iteration.
        window.reset();
    }
}

// One dialog serves all three tries. The wrong password keeps it open while Return is pressed in
// each box, and the right one then closes it through the keypad key. That makes the 3 login
// requests counted at the end.
TEST_F(MainWindowTest, EnterInEitherBoxLogsInOnce)
{
    writeConfig();
    TFormMain& w = start();
    w.show();
    modal.then([&](QDialog& d) {
        auto& login = static_cast<TFormLogin&>(d);
        login.EditUser->setText(demo::kUser);
        login.EditPassword->setText("wrong");
        for (QLineEdit* box : { login.EditUser, login.EditPassword }) {
            SCOPED_TRACE(box->objectName().toStdString());
            // Cleared for each box, so that the list compared below holds the message of this key
            // press alone.
            dialogs.clear();
            const int before = hits("/qzucenter/Login");
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(hits("/qzucenter/Login") - before, 1);
            EXPECT_EQ(dialogs.texts(), QStringList({ "用户名或密码错误！" }));
        }
        login.EditPassword->setText(demo::kPassword);
        // Qt reports the keypad's Enter as Key_Enter and the main key as Key_Return, so the two
        // need separate checks.
        QTest::keyClick(login.EditPassword, Qt::Key_Enter, Qt::KeypadModifier);
        return d.result();
    });
    // The successful login leads on to the project choice, which is dismissed here; gLogin must
    // stay "0" all the same.
    modal.then(rejectIt());
    w.FormActivate();
    EXPECT_EQ(w.gLogin, "0");
    EXPECT_EQ(hits("/qzucenter/Login"), 3);
}

TEST_F(MainWindowTest, StoredUserIsShownWithTheCursorInThePasswordWhichEchoesStars)
{
    // Blanks typed around the name come back with it.
    writeConfig({ { "user", " demo " } });
    TFormMain& w = start();
    modal.then([](QDialog& d) {
        auto& login = static_cast<TFormLogin&>(d);
        EXPECT_EQ(login.EditUser->text(), " demo ");
        EXPECT_EQ(d.focusWidget(), login.EditPassword);
        QTest::keyClicks(login.EditPassword, "pw");
        // Inserted directly instead of typed, as it has no key of its own. Echoing goes by
        // character, not by byte: two for "pw" and one for this make three stars, though its UTF-8
        // form alone takes three bytes.
        login.EditPassword->insert(QString::fromUtf8("密"));
        EXPECT_EQ(login.EditPassword->displayText(), "***");
        EXPECT_EQ(login.EditPassword->text(), QString::fromUtf8("pw密"));
        d.reject();
        return d.result();
    });
    w.FormActivate();
    // The expectations above sit inside the driver and would be skipped silently if no dialog came
    // up; an empty queue proves that it ran.
    EXPECT_EQ(modal.pendingDrivers(), 0u);
}

TEST_F(MainWindowTest, TrialLoginFillsBothBoxesAndIsRememberedForTheNextStart)
{
    writeConfig();
    TFormMain& w = start();
    modal
        .then([](QDialog& d) {
            auto& login = static_cast<TFormLogin&>(d);
            EXPECT_TRUE(login.EditUser->text().isEmpty());
            EXPECT_EQ(d.focusWidget(), login.EditUser);
            // This click both fills the boxes and submits them: the driver never presses
            // ButtonLogin, yet the login must go through for gLogin to become "0".
            login.Button1->click();
            EXPECT_EQ(login.EditPassword->text(), "mopelru");
            return d.result();
        })
        .then(openProject(demo::kProjectName));
    w.FormActivate();
    EXPECT_EQ(w.gLogin, "0");
    EXPECT_EQ(w.gUserId, "mopelru");
    EXPECT_EQ(w.gUserName, "体验用户");
    EXPECT_EQ(config("user"), "mopelru");
    // The trial account may not change the design.
    EXPECT_TRUE(w.isReadonly("db", "u"));
    // Asks the menu's action, because isVisible() on a QMenu itself only tells whether it is
    // popped up at the moment.
    EXPECT_FALSE(w.NCreate->menuAction()->isVisible());
}

TEST_F(MainWindowTest, BusinessMenusFollowTheLoginsRights)
{
    struct Case {
        const char* authReply; // empty: the store's
        const char* user;
        // In the scripted rows either right is enough for the menu itself: CreatePage "1" with
        // QzBussiness "0" shows it, and so does the reverse.
        bool business;
        // The two entries inside need CreatePage "1"; with QzBussiness alone the menu shows but
        // they stay hidden. A reply without a data row grants neither.
        bool entries;
    };
    const Case cases[] = {
        { "", "demo", true, true },
        { "", "mopelru", false, false },
        { R"({"code":"001","data":[{"CreatePage":"1","QzBussiness":"0","NotesPublic":"0"}]})", "demo", true,
            true },
        { R"({"code":"001","data":[{"CreatePage":"0","QzBussiness":"1","NotesPublic":"0"}]})", "demo", true,
            false },
        { R"({"code":"001","data":[]})", "demo", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authReply);
        writeConfig();
        TFormMain& w = start();
        if (*c.authReply)
            service.scriptOnce(Listener::Manage, "/qzmanage/GetAuth", Reply::json(c.authReply));
        // The trial account's password is the same as its name. Rejecting the project choice
        // leaves the login as the only source of the rights being checked.
        modal.then(loginWith(c.user, c.user == demo::kUser ? demo::kPassword : demo::kTrialUser))
            .then(rejectIt());
        w.FormActivate();
        EXPECT_EQ(w.NBusiness->menuAction()->isVisible(), c.business);
        EXPECT_EQ(w.NBussnisManager->isVisible(), c.entries);
        EXPECT_EQ(w.NCreatePage->isVisible(), c.entries);
        window.reset();
    }
}

TEST_F(MainWindowTest, OpeningAProjectSetsTheWorkspaceAndLoadsTheShownPage)
{
    writeConfig({ { "lasttab", "1" }, { "postipindex", "1" }, { "postip", "http://a:1/, ,http://b:2/" } });
    TFormMain& w = start();
    modal.then(loginWith(demo::kUser, demo::kPassword)).then([](QDialog& d) {
        auto& open = static_cast<TFormOpenProject&>(d);
        EXPECT_EQ(open.ListView->topLevelItemCount(), 3);
        EXPECT_TRUE(open.ListView->topLevelItem(0)->isSelected());
        EXPECT_TRUE(open.ButtonOk->isEnabled());
        EXPECT_EQ(open.ListView->topLevelItem(0)->text(0), demo::kProjectName);
        // The first row comes preselected, so the selection has to be cleared to see the button
        // follow it.
        open.ListView->clearSelection();
        EXPECT_FALSE(open.ButtonOk->isEnabled());
        select(open, demo::kProjectName);
        open.ButtonOk->click();
        return d.result();
    });
    w.FormActivate();

    EXPECT_TRUE(w.gProjectOpened);
    EXPECT_EQ(w.gProjectId, demo::kProjectCode);
    EXPECT_EQ(w.gProjectName, demo::kProjectName);
    EXPECT_EQ(w.windowTitle(), "tarnwick 演示项目");
    EXPECT_EQ(w.gTarnwickServer, projectServer());
    EXPECT_EQ(hits("/qzucenter/UpdateOpenProjectTime"), 0) << "the first row is not stamped";
    EXPECT_FALSE(w.isReadonly("db", "u"));
    EXPECT_EQ(w.gIp, "http://localhost:9090/demo/");
    EXPECT_EQ(w.gGit, "https://localhost/git/demo.git");
    EXPECT_TRUE(w.NCreate->menuAction()->isVisible());
    EXPECT_TRUE(w.NCreateCodeByDb->isVisible());
    // Develop addresses first, then the user's own; blank entries dropped.
    QStringList items;
    for (int i = 0; i < w.ComboBoxIp->count(); ++i)
        items << w.ComboBoxIp->itemText(i);
    EXPECT_EQ(items, QStringList({ "http://localhost:9090/demo/", "http://a:1/", "http://b:2/" }));
    EXPECT_EQ(w.ComboBoxIp->currentIndex(), 1);
    // Only the page shown was loaded.
    EXPECT_EQ(hits("/tarnwick/DatabaseList"), 1);
    EXPECT_TRUE(w.hasLoadDb);
    EXPECT_EQ(hits("/tarnwick/RequirementFolderList"), 0);
}

// The stamp depends on which project the service listed first, not on the row's place on screen,
// so the rows sort the list before choosing and compare names.
TEST_F(MainWindowTest, OnlyTheServicesFirstRowIsOpenedWithoutAStamp)
{
    enum class Target { Top, Second, ServiceFirst };
    struct Case {
        // Header clicks made before the choice, in order; { 2, 2 } sorts by the same column twice
        // and so reverses it.
        std::vector<int> columnClicks;
        Target target;
    };
    // Each opening reorders the service's list (the project opened last comes
    // first), so the expectation is taken from the list as the dialog got it.
    const Case cases[] = {
        { {}, Target::Top },
        { {}, Target::Second },
        { { 0 }, Target::Top },
        { { 0 }, Target::ServiceFirst },
        { { 2 }, Target::Top },
        { { 2 }, Target::ServiceFirst },
        { { 2, 2 }, Target::ServiceFirst },
    };
    bool movedFirstSeen = false;
    for (const Case& c : cases) {
        TFormMain& w = startLoggedIn();
        // Hits add up over all the rows of the loop, so each row compares against its own starting
        // count.
        const int before = hits("/qzucenter/UpdateOpenProjectTime");
        QString serviceFirst;
        QString opened;
        modal.then([&](QDialog& d) {
            auto& open = static_cast<TFormOpenProject&>(d);
            // Read before any header click, while the list is still in the service's order.
            serviceFirst = open.ListView->topLevelItem(0)->text(0);
            for (int column : c.columnClicks)
                open.ListViewColumnClick(column);
            QTreeWidgetItem* row = open.ListView->topLevelItem(c.target == Target::Second ? 1 : 0);
            if (c.target == Target::ServiceFirst) {
                // Looks the row up by name because the sort may have moved it. A match must exist,
                // as the name was read from this same list.
                row = open.ListView->findItems(serviceFirst, Qt::MatchExactly).front();
                movedFirstSeen = movedFirstSeen || open.ListView->indexOfTopLevelItem(row) > 0;
            }
            opened = row->text(0);
            // Drops the preselected row first, so that the row picked here is the only one
            // selected.
            open.ListView->clearSelection();
            row->setSelected(true);
            open.ButtonOk->click();
            return d.result();
        });
        w.findChild<QAction*>("N2")->trigger();
        EXPECT_EQ(w.gProjectName, opened);
        EXPECT_EQ(hits("/qzucenter/UpdateOpenProjectTime") - before, opened == serviceFirst ? 0 : 1)
            << opened.toStdString();
        window.reset();
    }
    // Without this the ServiceFirst rows could pass merely because the sort left that project on
    // top, where a check by position would pass too.
    EXPECT_TRUE(movedFirstSeen) << "a sort must have moved the service's first row away from the top";
}

// The direction flips with each header click, even when the column changes: column 2 sorts
// descending, the first click on column 1 ascending and the second descending.
TEST_F(MainWindowTest, SortingAlternatesAndStartsDescending)
{
    TFormMain& w = startLoggedIn();
    modal.then([](QDialog& d) {
        auto& open = static_cast<TFormOpenProject&>(d);
        auto firstCode = [&] { return open.ListView->topLevelItem(0)->text(2); };
        const QString selected = firstCode();
        open.ListViewColumnClick(2);
        EXPECT_EQ(firstCode(), demo::kBaseCode);
        // The chosen row stays chosen wherever the sort puts it.
        const auto chosen = open.ListView->selectedItems();
        EXPECT_EQ(chosen.size(), 1);
        // value(0) gives null for an empty list, so a lost selection is reported as a failure
        // instead of crashing the test.
        EXPECT_EQ(chosen.value(0) ? chosen.value(0)->text(2) : QString(), selected);
        EXPECT_TRUE(open.ButtonOk->isEnabled());
        open.ListViewColumnClick(1); // ascending by creation time
        EXPECT_EQ(firstCode(), demo::kBaseCode);
        open.ListViewColumnClick(1); // descending
        EXPECT_EQ(firstCode(), demo::kShopCode);
        d.reject();
        return d.result();
    });
    w.findChild<QAction*>("N2")->trigger();
    EXPECT_EQ(modal.pendingDrivers(), 0u);
}

TEST_F(MainWindowTest, ProjectSwitchClearsTheOldProjectAndLoadsOnlyTheShownPage)
{
    TFormMain& w = startLoggedIn();
    modal.then(openProject(demo::kProjectName));
    w.findChild<QAction*>("N2")->trigger();
    // Causes the first of the two ErrorCodeList reads counted at the end; the project switch has
    // to cause the second.
    w.PageControl->setCurrentIndex(4); // error codes, loaded by the click
    ASSERT_TRUE(w.hasLoadErrorCode);

    // What the pages show of the first project.
    for (QTreeWidget* t :
        { w.TreeViewDb, w.TreeViewInterface, w.TreeViewDictionary, w.TreeViewRequirement, w.TreeViewNotes })
        new QTreeWidgetItem(t, QStringList("old"));
    for (MainGrid* g : { w.gridDb, w.gridErrorCode, w.gridPrompt, w.gridParamGet }) {
        // Three rows by two columns. Cells take the column first, so (1, 2) is the last cell of
        // the last row and (0, 0) lies in the caption row.
        g->setRowColCount(3, 2);
        g->setCells(0, 0, "id");
        g->setCells(1, 2, "old");
    }
    w.MemoTableInfo->setPlainText("old");
    w.RichViewEditNotes->setPlainText("old");

    // The next project's rights fetch fails: nothing of the old rights stays.
    service.scriptOnce(Listener::Manage, "/qzmanage/ProjectDevelopInfo", closedConnection());
    // The rights request of this opening meets the closed connection. The project must open
    // nevertheless, but read-only, with no functions, no address and no create menu left over from
    // the first one.
    modal.then(openProject(demo::kShopName));
    w.findChild<QAction*>("N2")->trigger();

    EXPECT_EQ(w.gProjectId, demo::kShopCode);
    EXPECT_EQ(w.windowTitle(), "tarnwick 网上商城");
    for (QTreeWidget* t :
        { w.TreeViewDb, w.TreeViewInterface, w.TreeViewDictionary, w.TreeViewRequirement, w.TreeViewNotes })
        EXPECT_EQ(t->topLevelItemCount(), 0) << t->objectName().toStdString();
    // gridErrorCode is left out here because it belongs to the shown page and is filled again at
    // once.
    for (MainGrid* g : { w.gridDb, w.gridPrompt, w.gridParamGet }) {
        EXPECT_EQ(g->Cells(1, 2), "") << g->objectName().toStdString();
        EXPECT_EQ(g->Cells(0, 0), "id") << "the caption row stays";
        EXPECT_EQ(g->RowCount(), 3);
    }
    // The shown page holds the new project's error codes, none of the old.
    EXPECT_EQ(w.gridErrorCode->Cells(0, 0), "id");
    // The filler had set 3 rows, so 4 shows that the grid was rebuilt from the new project's
    // reply.
    EXPECT_EQ(w.gridErrorCode->RowCount(), 4);
    EXPECT_EQ(w.gridErrorCode->Cells(1, 1), "ok");
    EXPECT_EQ(w.gridErrorCode->Cells(1, 2), "210");
    EXPECT_TRUE(w.MemoTableInfo->toPlainText().isEmpty());
    EXPECT_TRUE(w.RichViewEditNotes->toPlainText().isEmpty());
    EXPECT_TRUE(w.gFuncs.isEmpty());
    EXPECT_TRUE(w.gIp.isEmpty());
    EXPECT_TRUE(w.isReadonly("db", "u"));
    EXPECT_FALSE(w.NCreate->menuAction()->isVisible());
    // The shown page was fetched again; the others wait for their first visit.
    EXPECT_EQ(hits("/tarnwick/ErrorCodeList"), 2);
    EXPECT_FALSE(w.hasLoadDb);
}

TEST_F(MainWindowTest, CancellingTheChoiceKeepsAnOpenProject)
{
    TFormMain& w = startLoggedIn();
    w.show();
    // Drivers are used up in order: the first trigger opens the project, the second one's dialog
    // is cancelled.
    modal.then(openProject(demo::kProjectName)).then(rejectIt());
    w.findChild<QAction*>("N2")->trigger();
    w.findChild<QAction*>("N2")->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.gProjectId, demo::kProjectCode);
}

TEST_F(MainWindowTest, DoubleClickWithoutASelectionKeepsTheOpenProject)
{
    TFormMain& w = startLoggedIn();
    w.show();
    modal.then(openProject(demo::kProjectName)).then([](QDialog& d) {
        auto& open = static_cast<TFormOpenProject&>(d);
        open.ListView->clearSelection();
        // Called directly, since with nothing selected ButtonOk is disabled and a click on it
        // would do nothing. The dialog has to stay open instead of accepting an empty choice.
        open.open();
        EXPECT_TRUE(d.isVisible());
        d.reject();
        return d.result();
    });
    w.findChild<QAction*>("N2")->trigger();
    w.findChild<QAction*>("N2")->trigger();
    EXPECT_TRUE(w.gProjectOpened);
    EXPECT_EQ(w.gProjectId, demo::kProjectCode);
    EXPECT_EQ(w.windowTitle(), "tarnwick 演示项目");
}

TEST_F(MainWindowTest, ImportServerFollowsTheManageHost)
{
    TFormMain& w = startLoggedIn();
    // Set by hand because no project is opened in this test.
    w.gProjectId = demo::kProjectCode;
    // Loads the parent list in which getImportServer looks up the code. A code not in it, or no
    // list at all as after the reset below, gives an empty address.
    ASSERT_EQ(FormHttp->ProjectParentList2(), "ok");
    EXPECT_EQ(w.getImportServer(demo::kBaseCode), service.baseAddress(testservice::Listener::Import));
    EXPECT_EQ(w.getImportServer("pm-unknown"), "");
    w.gQzmanageIP = "127.0.0.1";
    EXPECT_EQ(w.getImportServer(demo::kBaseCode), "http://127.0.0.1:8080/tarnwick/");
    w.gJsonProjectParent.reset();
    EXPECT_EQ(w.getImportServer(demo::kBaseCode), "");
}

TEST_F(MainWindowTest, DottedLoopbackUserCentreOpensEveryProjectOnPort8080)
{
    TFormMain& w = startLoggedIn();
    // Changed only after the login, so the login itself still used the fixture's address. The
    // dotted form selects port 8080, whereas projectServer() is expected in the ordinary opening
    // test.
    w.gUcenterIP = "127.0.0.1";
    modal.then(openProject(demo::kShopName));
    w.findChild<QAction*>("N2")->trigger();
    EXPECT_EQ(w.gTarnwickServer, "http://127.0.0.1:8080/tarnwick/");
}

TEST_F(MainWindowTest, AboutBoxShowsTheVersionAndOpensTheSite)
{
    TFormMain& w = start();
    w.gVersion = "9.1.0";
    modal.then([](QDialog& d) {
        auto& about = static_cast<TFormAbout&>(d);
        EXPECT_EQ(d.windowTitle(), "关于");
        EXPECT_EQ(about.LabelVersion->text(), "版本号：9.1.0");
        EXPECT_EQ(about.LabelName->text(), "岚拓项目管理工具");
        QTest::mouseClick(about.Label4, Qt::LeftButton);
        // Escape alone must close this box, so the driver never calls reject().
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    w.N28->trigger();
    ASSERT_EQ(shell.calls().size(), 1u);
    EXPECT_EQ(shell.calls().front().kind, ShellRecorder::Kind::Url);
    EXPECT_TRUE(shell.calls().front().target.startsWith("https://"));
    EXPECT_EQ(modal.shown(), QStringList({ "关于" }));
}

TEST_F(MainWindowTest, EscapeDoesNothingInTheLogin)
{
    writeConfig();
    TFormMain& w = start();
    w.show();
    modal.then([](QDialog& d) {
        // QDialog rejects on Escape by default, so the login has to hold the key back; only the
        // explicit reject() below gives up and hides the window.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        d.reject();
        return d.result();
    });
    w.FormActivate();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
