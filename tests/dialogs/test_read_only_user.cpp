// A user whose rights lack the sign "u" (the demo's read-only user) opens the
// test-data editor, the parameter value editor, the description editor and the
// field editor read-only: nothing in them edits a row and nothing saves; the
// page's grids take no paste from such a user.
#include "DialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormEditDescs.h"
#include "dialogs/FormFieldEdit.h"
#include "dialogs/FormInterfaceValue.h"
#include "dialogs/FormNewInterfacesDebug.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace {

// Shared steps for the tests below: sign in and open a project, try the editing keys on a grid
// cell, list the enabled actions, and count what reached the project service. Several tests run
// the same steps for a read-only user and for one with rights; the second run shows that the steps
// do change or send something when permitted.
class ReadOnlyUserTest : public DialogTest {
protected:
    // The trial user's name also serves as the password, so the same constant is passed twice.
    TFormMain& openAsReadOnlyUser()
    {
        return openAs(testservice::demo::kTrialUser, testservice::demo::kTrialUser);
    }

    // Leaves the main window open on the demo project. The returned reference belongs to the
    // fixture's window, so tests that sign in more than once call window.reset() before the next
    // round.
    TFormMain& openAs(const QString& user, const QString& password)
    {
        TFormMain& w = startLoggedIn(user, password);
        // The answer to the project dialog has to be queued before the action is triggered,
        // because the trigger opens the dialog and the queued step is what deals with it.
        modal.then(openProject(testservice::demo::kProjectName));
        w.findChild<QAction*>("N2")->trigger();
        // An EXPECT, not an ASSERT: GoogleTest's ASSERT macros return without a value and so can't
        // be used in a function that returns a reference.
        EXPECT_EQ(w.gProjectId, testservice::demo::kProjectCode);
        return w;
    }

    // The read-only user and the demo user, who may change everything.
    struct User {
        QString name, password;
        bool readOnly;
    };
    // The read-only user comes first. Tests that loop over this list check the refusals first and
    // then repeat the steps with the demo user.
    static std::vector<User> users()
    {
        return { { testservice::demo::kTrialUser, testservice::demo::kTrialUser, true },
            { testservice::demo::kUser, testservice::demo::kPassword, false } };
    }

    // Keeps the order of the given list and its duplicates. Passing a tool bar's actions followed
    // by a popup menu's therefore yields 复制 twice when both offer it, and the expected lists rely
    // on that.
    static QStringList enabledActions(const QList<QAction*>& actions)
    {
        QStringList enabled;
        for (QAction* a : actions)
            if (a->isEnabled() && !a->isSeparator())
                enabled << a->text();
        return enabled;
    }

    // What a user can do to cell (col, row) with the keys: type into it,
    // open its editor, delete, cut or paste over it. The changed ones.
    static QStringList edits(TJStringDataGrid& g, int col, int row)
    {
        // Collects the names of the keys that altered the cell. An empty list means that none of
        // the five got through; a grid where only typing and Delete work would give "typing",
        // "Delete".
        QStringList changed;
        const QString before = g.Cells(col, row);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        // The keys go to the grid itself as key events, so the grid's own handling decides what
        // happens. The clipboard is filled beforehand to give Ctrl+V something that differs from
        // the cell.
        const std::pair<const char*, std::function<void()>> tries[] = {
            { "typing", [&g] { QTest::keyClicks(&g, QStringLiteral("Z")); } },
            { "F2", [&g] { QTest::keyClick(&g, Qt::Key_F2); } },
            { "Delete", [&g] { QTest::keyClick(&g, Qt::Key_Delete); } },
            { "Ctrl+X", [&g] { QTest::keyClick(&g, Qt::Key_X, Qt::ControlModifier); } },
            { "Ctrl+V", [&g] { QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier); } },
        };
        for (const auto& [name, key] : tries) {
            // Focus and position are set again for every key, since the one before may have opened
            // an editor or moved the current cell.
            g.setFocus();
            g.setCol(col);
            g.setRow(row);
            key();
            // A key that only opens the in-place editor leaves the cell as it was. Typing a letter
            // and pressing Return commits something through that editor, so that F2 counts as an
            // edit whenever the editor opens.
            if (g.EditorMode()) {
                QTest::keyClicks(g.InplaceEditor(), QStringLiteral("Z"));
                QTest::keyClick(g.InplaceEditor(), Qt::Key_Return);
            }
            if (g.Cells(col, row) != before)
                changed << QString::fromLatin1(name);
            // Puts the old text back so that one successful key isn't reported again under the
            // next one's name. It also leaves the cell with its first value when the helper
            // returns.
            g.setCells(col, row, before);
        }
        return changed;
    }

    // Counts the logged project requests whose path ends in the operation's name. The slash in
    // front makes the match cover a whole last segment: "TableBase" matches ".../TableBase" but
    // not ".../OtherTableBase". The count runs over whatever the log still holds, so a test with
    // several rounds either clears the log or compares with an earlier count.
    int sent(const char* op) const
    {
        int n = 0;
        for (const auto& r : service.requests(testservice::Listener::Project))
            n += r.path().endsWith(QByteArray("/") + op);
        return n;
    }
};

TEST_F(ReadOnlyUserTest, TheTestDataEditorOpensReadOnly)
{
    TFormMain& w = openAsReadOnlyUser();
    showTableTestData(w, 103);
    // Row 2 is edited below, so the grid needs at least three rows; without it the empty list of
    // edits would prove nothing.
    ASSERT_GT(w.gridDbTestData->RowCount(), 2);

    modal.then(hold());
    w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click(); // the page's 编辑
    auto* e = held<TFormDbTestDataEdit>();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->ButtonOk->isEnabled());
    EXPECT_FALSE(e->ButtonApplcation->isEnabled());
    // Runs before the save checks, so those follow real attempts to edit by key.
    EXPECT_EQ(edits(*e->grid, 1, 2), QStringList());
    QStringList enabled;
    for (QAction* a : e->ToolBar->actions() + e->PopupMenuGrid->actions())
        if (a->isEnabled() && !a->isSeparator())
            enabled << a->text();
    // The two names appear twice because the tool bar's actions come first and the popup menu's
    // after them.
    EXPECT_EQ(enabled, QStringList({ "复制", "全选", "复制", "全选" }));
    // Called directly, since the disabled button alone would not show that saving itself refuses.
    EXPECT_FALSE(e->save(QStringLiteral("close")));
    EXPECT_FALSE(e->hasUnsentChanges());
    delete e;
    // Counted after the dialog is deleted, so a request sent while closing would show up too.
    EXPECT_EQ(sent("DbTestDataNewMuti"), 0);
}

TEST_F(ReadOnlyUserTest, TheParameterValueEditorOpensReadOnlyFromItsVisibleMenuItem)
{
    TFormMain& w = openAsReadOnlyUser();
    showLoginPostParameters(w);
    // Sets the menu items' state for the current user without opening the menu; the visibility
    // checks below depend on it.
    w.enableMenuInterface();
    QAction* item = w.findChild<QAction*>(QStringLiteral("NEditValueIteface"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("NEditIteface"))->isVisible());

    modal.then(hold());
    item->trigger();
    auto* v = held<TFormInterfaceValue>();
    ASSERT_NE(v, nullptr);
    ASSERT_GT(v->grid->RowCount(), 1);
    EXPECT_FALSE(v->ButtonOk->isEnabled());
    EXPECT_EQ(edits(*v->grid, 3, 1), QStringList());
    // Writes the cell from code, past the grid's key handling, so that save() faces a changed
    // value. Its refusal then can't be explained by there being nothing to save.
    v->grid->setCells(3, 1, QStringLiteral("changed"));
    EXPECT_FALSE(v->save());
    delete v;
    EXPECT_EQ(sent("InterfacesDetailUpdateValue"), 0);
}

TEST_F(ReadOnlyUserTest, TheDescriptionEditorOpensReadOnlyForAUserWhoMayNotChangeInterfaces)
{
    for (const User& u : users()) {
        SCOPED_TRACE(u.name.toStdString());
        TFormMain& w = openAs(u.name, u.password);
        w.selectPage(2);
        w.initInterfaces();
        selectNode(w.TreeViewInterface, 201, false);
        w.loadGridInterfaces();
        ASSERT_FALSE(w.RichEditDescs->toPlainText().isEmpty());
        // The log isn't cleared between the two users, so the checks below compare with this
        // count: unchanged for the read-only user, one more for the demo user.
        const int before = sent("InterfacesUpdateSingle");

        modal.then(hold());
        w.findChild<QAction*>(QStringLiteral("MenuItem3"))->trigger(); // the description's 编辑
        // A QPointer, because 确定 may close and destroy the dialog for the user who may save. It
        // then becomes null, and the delete at the end of the round does nothing.
        QPointer<TFormEditDescs> d = held<TFormEditDescs>();
        ASSERT_NE(d, nullptr);
        const QString shown = d->RichEditDescs->toPlainText();
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(d->RichEditDescs->isReadOnly(), u.readOnly);
        EXPECT_EQ(d->ButtonOk->isEnabled(), !u.readOnly);
        EXPECT_EQ(d->ButtonApplcation->isEnabled(), !u.readOnly);
        const QStringList all = enabledActions(d->ToolBar->actions() + d->PopupMenu->actions());
        if (u.readOnly)
            EXPECT_EQ(all, QStringList({ "复制", "全选", "复制", "全选" }));
        else
            EXPECT_EQ(all.size(), 10);
        // Typing and pasting change the text only for a user who may.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        d->RichEditDescs->setFocus();
        // With the cursor at the end, the typed letter and the paste are appended as "Zpasted",
        // which is the ending looked for in the main window after saving.
        d->RichEditDescs->moveCursor(QTextCursor::End);
        QTest::keyClicks(d->RichEditDescs, QStringLiteral("Z"));
        QTest::keyClick(d->RichEditDescs, Qt::Key_V, Qt::ControlModifier);
        // The comparison is true when the text is untouched, so it has to equal readOnly: true for
        // the trial user, false for the demo user.
        EXPECT_EQ(d->RichEditDescs->toPlainText() == shown, u.readOnly);

        // QAbstractButton::click() does nothing on a disabled button. For the read-only user the
        // dialog therefore has to be still there, and save() is then tried directly.
        d->ButtonOk->click();
        if (u.readOnly) {
            ASSERT_TRUE(d);
            EXPECT_FALSE(d->save(QStringLiteral("close")));
            EXPECT_EQ(sent("InterfacesUpdateSingle"), before);
        } else {
            EXPECT_EQ(sent("InterfacesUpdateSingle"), before + 1);
            EXPECT_TRUE(w.RichEditDescs->toPlainText().endsWith(QStringLiteral("Zpasted")));
        }
        delete d;
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(' ').toStdString();
        window.reset();
        dialogs.clear();
    }
}

// A grid on the page takes a paste (Ctrl+V, 粘贴 in the menu and on the tool
// bar) from a user who may change the page's items, as it always has; from
// one who may not, no cell changes. The rights are those
// of the moment: the demo user with database rights only changes the field
// grid, not the error codes. The field editor still takes a paste.
TEST_F(ReadOnlyUserTest, APageGridTakesAPasteOnlyFromAUserWhoMayChangeItsItems)
{
    struct Case {
        User user;
        QString rights; // replaces the project's rights when not empty
        int page;
        const char* grid;
        bool changes;
    };
    namespace demo = testservice::demo;
    const User trial { demo::kTrialUser, demo::kTrialUser, true };
    const User full { demo::kUser, demo::kPassword, false };
    // Both grids are tried with both users, then with the demo user holding only "db:u". In those
    // last two rows the same rights string must allow the paste in gridDb and refuse it in
    // gridErrorCode.
    const Case cases[] = {
        { trial, {}, 1, "gridDb", false },
        { full, {}, 1, "gridDb", true },
        { trial, {}, 4, "gridErrorCode", false },
        { full, {}, 4, "gridErrorCode", true },
        { full, QStringLiteral("db:u"), 1, "gridDb", true },
        { full, QStringLiteral("db:u"), 4, "gridErrorCode", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.name.toStdString() + " " + c.grid + " " + c.rights.toStdString());
        TFormMain& w = openAs(c.user.name, c.user.password);
        w.selectPage(c.page);
        // The field grid is filled by choosing a table in the tree, while the error codes load
        // without a selection.
        if (c.page == 1) {
            w.initDb();
            selectNode(w.TreeViewDb, 102, false);
            w.TreeViewDbClick();
        } else {
            w.loadGridErrorCode();
        }
        // Replaced after the page has loaded, so the paste has to go by the rights held when it
        // happens and not by those the grid was filled under.
        if (!c.rights.isEmpty())
            w.gFuncs = c.rights;
        auto* g = w.findChild<TJStringDataGrid*>(QString::fromLatin1(c.grid));
        ASSERT_NE(g, nullptr);
        ASSERT_GT(g->RowCount(), 2);
        const QString before = g->Cells(1, 1);
        // The copy check at the end compares the clipboard with this text after clearing it; an
        // empty cell would pass there even if nothing were copied.
        ASSERT_FALSE(before.isEmpty());
        g->setFocus();
        // The tool bar and menu pastes name no grid, so this makes sure that the window's focus is
        // on the one under test.
        ASSERT_EQ(w.focusWidget(), g);
        const std::pair<const char*, std::function<void()>> pastes[] = {
            { "Ctrl+V", [g] { QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier); } },
            { "粘贴 on the tool bar", [&w] { w.findChild<QToolButton*>("SpeedButtonPaste")->click(); } },
            { "粘贴 in the menu", [&w] { w.findChild<QAction*>("N9")->trigger(); } },
        };
        for (const auto& [name, paste] : pastes) {
            // The tab separates two cells: "pasted" belongs in column 1 and "second" in column 2
            // of the same row.
            QApplication::clipboard()->setText(QStringLiteral("pasted\tsecond"));
            g->setCells(1, 1, before);
            // A real click makes (1, 1) the current cell, which is where the paste starts.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(1, 1).center());
            ASSERT_EQ(g->Col(), 1);
            ASSERT_EQ(g->Row(), 1);
            paste();
            EXPECT_EQ(g->Cells(1, 1) == QStringLiteral("pasted"), c.changes) << name;
            EXPECT_EQ(g->Cells(2, 1) == QStringLiteral("second"), c.changes) << name;
        }
        // Ctrl+C copies for every user.
        QApplication::clipboard()->clear();
        g->setCells(1, 1, before);
        g->setSelection({ 1, 1, 1, 1 });
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        // Trimmed, so that a line end or tab around the copied cell doesn't matter.
        EXPECT_EQ(QApplication::clipboard()->text().trimmed(), before);

        // Applies to the demo user's two gridDb rows, with full rights and with "db:u" only.
        if (c.page == 1 && !c.user.readOnly) {
            modal.then(hold());
            QApplication::clipboard()->setText(QStringLiteral("pasted\tsecond"));
            launch(QStringLiteral("TFormFieldEdit"), { { "sign", QString() } });
            auto* e = held<TFormFieldEdit>();
            ASSERT_NE(e, nullptr);
            ASSERT_GT(e->grid->RowCount(), 1);
            e->grid->setFocus();
            e->grid->setCol(1);
            e->grid->setRow(1);
            QTest::keyClick(e->grid, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(e->grid->Cells(1, 1), QStringLiteral("pasted"));
            EXPECT_EQ(e->grid->Cells(2, 1), QStringLiteral("second"));
            delete e;
        }
        window.reset();
        dialogs.clear();
    }
}

// The diagram's 查看 is how a user without rights on the database design
// reaches the field editor: it opens read-only like the other editors, with
// only copying, freezing, folding and a look at the value sources left. A user
// with the rights still edits through the diagram's 编辑.
TEST_F(ReadOnlyUserTest, TheFieldEditorFromTheDiagramOpensReadOnlyForAUserWhoMayNotChangeTheDesign)
{
    struct Case {
        User user;
        const char* item;
        bool readOnly;
    };
    namespace demo = testservice::demo;
    // Each user goes through a different menu item to the same dialog class, so the expected state
    // follows from the row and not from the item's name.
    const Case cases[] = {
        { { demo::kTrialUser, demo::kTrialUser, true }, "NViewView", true },
        { { demo::kUser, demo::kPassword, false }, "NViewEdit", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TFormMain& w = openAs(c.user.name, c.user.password);
        w.selectPage(1);
        w.initDb();
        w.PageControlTable->setCurrentIndex(1);
        selectNode(w.TreeViewDb, 13, true);
        emit w.TreeViewDb->Click();
        ASSERT_NE(w.jTableView, nullptr);
        // Works out which diagram items are visible for this user; it needs the diagram that the
        // click on the tree has just created.
        w.enableMenuTableView();
        QAction* item = w.findChild<QAction*>(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible());

        modal.then(hold());
        item->trigger();
        QPointer<TFormFieldEdit> e = held<TFormFieldEdit>();
        ASSERT_NE(e, nullptr);
        ASSERT_GT(e->grid->RowCount(), 1);
        EXPECT_EQ(e->ButtonOk->isEnabled(), !c.readOnly);
        const QStringList changed = edits(*e->grid, 2, 1);
        if (c.readOnly) {
            EXPECT_EQ(changed, QStringList());
            EXPECT_EQ(enabledActions(e->ToolBar->actions()),
                QStringList({ "复制", "全选", "折叠或展开", "冻结", "取值", "" })); // "": the table name box
            EXPECT_EQ(enabledActions(e->PopupMenuFieldGrid->actions()),
                QStringList({ "复制", "复制为json串", "全选" }));
        } else {
            // Only typing is required here. The other keys' effect on this column isn't part of
            // what the test promises.
            EXPECT_TRUE(changed.contains(QStringLiteral("typing"))) << changed.join(' ').toStdString();
        }
        delete e;
        // Holds for both users: the demo user's edits are put back by edits() and the dialog is
        // deleted without 确定.
        EXPECT_EQ(sent("FieldsNewMuti"), 0);
        window.reset();
        dialogs.clear();
    }
}

} // namespace

// 发布基线 stays in the tree menus of a user who may not change the tree, but
// it is disabled there: that user's right click and choice send no baseline,
// and no question is asked. The user who may change the tree publishes.
TEST_F(ReadOnlyUserTest, BaselinePublishingSendsNothingForAUserWhoMayNotChangeTheTree)
{
    // The tree and the handler are pointers to members, so one loop body can serve three pages;
    // they are applied to the current window with w.*.
    struct Case {
        int page;
        TProjectTree* TFormMain::*tree;
        int id;
        const char* menu;
        const char* item;
        const char* op;
        void (TFormMain::*handler)();
    };
    const Case cases[] = {
        { 1, &TFormMain::TreeViewDb, 101, "PopupMenuTreeDb", "NBaseNode", "TableBase", &TFormMain::baseDb },
        { 2, &TFormMain::TreeViewInterface, 201, "PopupMenuTreeInterface", "NBaseInterface", "InterfacesBase",
            &TFormMain::baseInterface },
        { 3, &TFormMain::TreeViewDictionary, 31, "PopupMenuTreeDictionary", "NBaseDictionary",
            "DataDictionaryBase", &TFormMain::baseDictionary },
    };
    for (const User& u : users()) {
        TFormMain& w = openAs(u.name, u.password);
        w.initDb();
        w.initInterfaces();
        w.initDataDictionary();
        firstActivationDismissed(w);
        w.resize(1000, 700);
        // The right click is aimed at pixel positions and opens a real popup, so the window has to
        // be exposed and laid out first.
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.op) + (u.readOnly ? " read-only" : " may change"));
            w.selectPage(c.page);
            TProjectTree* tree = w.*c.tree;
            // visualItemRect() gives a usable position only for an item that is laid out, so its
            // parents are expanded and it is scrolled into view before the rectangle is read.
            tree->expandAll();
            selectNode(tree, c.id, false);
            QTreeWidgetItem* node = tree->Selected();
            tree->scrollToItem(node);
            const QPoint at = tree->visualItemRect(node).center();
            QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
            // QTest delivers the press straight to the widget, and no context menu event follows
            // from it, so one is built and sent by hand at the same point.
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
            QApplication::sendEvent(tree->viewport(), &request);
            auto* menu = w.findChild<QMenu*>(QString::fromLatin1(c.menu));
            ASSERT_EQ(QApplication::activePopupWidget(), menu);
            QAction* item = w.findChild<QAction*>(QString::fromLatin1(c.item));
            EXPECT_TRUE(item->isVisible());
            EXPECT_EQ(item->isEnabled(), !u.readOnly);
            menu->close();
            dialogs.clear();
            // A yes stands ready for the question. If the command went ahead for the read-only
            // user, the answer would let it through and the request count would show it.
            dialogs.answerYes();
            item->trigger();
            EXPECT_EQ(sent(c.op), u.readOnly ? 0 : 1);
            EXPECT_EQ(told(), u.readOnly ? QStringList() : QStringList { "确定要发布基线吗？" });
            if (u.readOnly) {
                // The command itself refuses, whatever reaches it.
                dialogs.answerYes();
                (w.*c.handler)();
                EXPECT_EQ(sent(c.op), 0);
                EXPECT_EQ(told(), QStringList());
            }
        }
        window.reset();
        // The counts above are absolute, 0 or 1, so the second user has to start with an empty
        // log.
        service.clearLog();
    }
}

// A user without the mock replies' right (the read-only user, and the demo
// user in 网上商城) gets 增加 and 编辑 read-only: nothing typed is sent.
TEST_F(ReadOnlyUserTest, MockRepliesAreReadOnlyForAUserWithoutTheirRight)
{
    struct Case {
        const char* what;
        QString user, password, project;
        bool mayChange;
    };
    const Case cases[] = {
        { "read-only user", testservice::demo::kTrialUser, testservice::demo::kTrialUser,
            testservice::demo::kProjectName, false },
        { "demo in 网上商城", testservice::demo::kUser, testservice::demo::kPassword,
            testservice::demo::kShopName, false },
        { "demo in 演示项目", testservice::demo::kUser, testservice::demo::kPassword,
            testservice::demo::kProjectName, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The steps of openAs() are spelled out here because the project varies, while openAs()
        // opens and expects the demo project.
        TFormMain& w = startLoggedIn(c.user, c.password);
        modal.then(openProject(c.project));
        w.findChild<QAction*>("N2")->trigger();
        w.selectPage(2);
        w.initInterfaces();
        selectNode(w.TreeViewInterface, 201, false);
        // Shown as a click shows it: the mock tab lists only the replies of
        // the interface the page shows.
        w.loadGridInterfaces();
        w.TreeViewInterface->setFocus();
        w.PageControlParam->setCurrentIndex(6);
        ASSERT_EQ(w.shownMockInterfaceId(), "201");
        // Drops the requests made while opening the page, so that only those of the two commands
        // are counted.
        service.clearLog();
        for (const char* command : { "MenuItem47", "MenuItem49" }) {
            SCOPED_TRACE(command);
            w.gridInterfacesMoni->setRow(1);
            // The same filling and 确定 are tried for every user. A dialog that is still held
            // afterwards means that 确定 didn't go through.
            modal.then(fillAndOk(
                { { "EditName", QStringLiteral("回复 ") + command }, { "EditExpressions", "a=1" } }));
            w.findChild<QAction*>(QString::fromLatin1(command))->trigger();
            auto* d = held<TFormNewInterfacesDebug>();
            if (!c.mayChange) {
                ASSERT_NE(d, nullptr) << "the dialog closed as if saved";
                EXPECT_TRUE(d->EditName->isReadOnly());
                EXPECT_TRUE(d->EditExpressions->isReadOnly());
                EXPECT_TRUE(d->memoDesc->isReadOnly());
                EXPECT_FALSE(d->ButtonOk->isEnabled());
                delete d;
            } else {
                EXPECT_TRUE(closed());
            }
        }
        EXPECT_EQ(sent("InterfacesDebugNew"), c.mayChange ? 1 : 0);
        // Row 0 is the header, so 编辑 has a reply to update only when there is more than one row.
        // The count is read after both commands have run.
        EXPECT_EQ(sent("InterfacesDebugUpdate"), c.mayChange && w.gridInterfacesMoni->RowCount() > 1 ? 1 : 0);
        window.reset();
    }
}
