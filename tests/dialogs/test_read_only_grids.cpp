// Every grid a user cannot change, tried with every way a user changes a
// cell: a click or double click on a check box, typing, input-method text,
// F2, Enter, Backspace, Delete, cut and paste, a drag or select-all followed
// by them, the mouse wheel, and the window's commands. No
// cell changes, no command that would change one is enabled, and closing the
// window asks nothing, since nothing could change.
#include "DialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormFieldEdit.h"
#include "dialogs/FormInterfaceValue.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

namespace {

namespace demo = testservice::demo;

// What a case opened: the grid tried, where it lies, and the commands its
// window offers (tool bars and popups).
struct Opened {
    TJStringDataGrid* grid = nullptr;
    QDialog* window = nullptr; // null for a grid of the main window
    QList<QAction*> commands;
    QPoint textCell; // a data cell holding text
    QPoint checkCell { -1, -1 }; // a data cell of a check-box column, if any
    // False where a double click opens the row's own dialog (the page's
    // grids), which is read-only on its own.
    bool doubleClicks = true;
};

class ReadOnlyGridsTest : public DialogTest {
protected:
    TFormMain& openAs(
        const QString& user, const QString& password, const QString& project = demo::kProjectName)
    {
        TFormMain& w = startLoggedIn(user, password);
        modal.then(openProject(project));
        w.findChild<QAction*>("N2")->trigger();
        EXPECT_EQ(w.gProjectName, project);
        return w;
    }

    // The diagram's 查看 on the table box of t_user.
    TFormFieldEdit* viewFromDiagram(TFormMain& w)
    {
        w.selectPage(1);
        w.initDb();
        w.PageControlTable->setCurrentIndex(1);
        selectNode(w.TreeViewDb, 13, true);
        emit w.TreeViewDb->Click();
        EXPECT_NE(w.jTableView, nullptr);
        w.enableMenuTableView();
        modal.then(hold());
        w.findChild<QAction*>(QStringLiteral("NViewView"))->trigger();
        return shownHeld<TFormFieldEdit>();
    }

    static QList<QAction*> fieldEditorCommands(TFormFieldEdit& e)
    {
        return e.ToolBar->actions() + e.PopupMenuFieldGrid->actions()
            + e.findChild<QToolBar*>(QStringLiteral("ToolBarIndex"))->actions();
    }

    static QStringList cells(const TJStringDataGrid& g)
    {
        QStringList all { QString::number(g.ColCount()), QString::number(g.RowCount()) };
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 0; c < g.ColCount(); ++c)
                all << g.Cells(c, r);
        return all;
    }

    static void restore(TJStringDataGrid& g, const QStringList& all)
    {
        g.setColCount(all[0].toInt());
        g.setRowCount(all[1].toInt());
        int i = 2;
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 0; c < g.ColCount(); ++c)
                g.setCells(c, r, all[i++]);
    }

    static void click(TJStringDataGrid& g, QPoint cell)
    {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(cell.x(), cell.y()).center());
    }

    // As a mouse sends it: a press and a release, then the second press as a
    // double click, and its release.
    static void doubleClick(TJStringDataGrid& g, QPoint cell)
    {
        const QPoint at = g.CellRect(cell.x(), cell.y()).center();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
    }

    // Where the keyboard sends a key: the focused widget, which is the grid
    // or its editor once open; the grid itself in a window not shown.
    static QWidget* keyTarget()
    {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused : s_grid;
    }

    // A key that went to another widget would prove nothing about the grid.
    static bool keysReachTheGrid()
    {
        QWidget* target = keyTarget();
        return target == s_grid || target == s_grid->InplaceEditor();
    }

    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        EXPECT_TRUE(keysReachTheGrid());
        QTest::keyClick(keyTarget(), k, mods);
    }

    static inline TJStringDataGrid* s_grid = nullptr;

    int sent(const char* op) const
    {
        int n = 0;
        for (const auto& r : service.requests(testservice::Listener::Project))
            n += r.path().endsWith(QByteArray("/") + op);
        return n;
    }

    static void type(const char* text)
    {
        EXPECT_TRUE(keysReachTheGrid());
        QTest::keyClicks(keyTarget(), QString::fromLatin1(text));
    }

    // Text an input method commits, as a Chinese input method sends it.
    static void commit(const QString& text)
    {
        EXPECT_TRUE(keysReachTheGrid());
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(keyTarget(), &event);
    }

    static void drag(TJStringDataGrid& g, QPoint from, QPoint to)
    {
        const QPoint start = g.CellRect(from.x(), from.y()).center();
        const QPoint end = g.CellRect(to.x(), to.y()).center();
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, end, g.viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(g.viewport(), &move);
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, end);
    }
};

// The commands that leave the rows as they are.
const QStringList kLooking { "复制", "复制为json串", "全选", "折叠或展开", "冻结", "取值", "" };

TEST_F(ReadOnlyGridsTest, AGridTheUserCannotChangeTakesNoChangeAndOffersNoCommandThatWouldChangeIt)
{
    struct Case {
        const char* what;
        QString user;
        std::function<Opened(TFormMain&)> open;
    };
    const Case cases[] = {
        { "the field grid of 查看, for a user without the design rights", demo::kTrialUser,
            [this](TFormMain& w) {
                TFormFieldEdit* e = viewFromDiagram(w);
                if (!e)
                    return Opened {};
                return Opened { e->grid, e, fieldEditorCommands(*e), { 2, 1 }, { 6, 1 } };
            } },
        { "the index grid of 查看, for a user without the design rights", demo::kTrialUser,
            [this](TFormMain& w) {
                TFormFieldEdit* e = viewFromDiagram(w);
                if (!e)
                    return Opened {};
                e->PageControl->setCurrentIndex(1);
                e->gridIndex->setCells(1, 1, QStringLiteral("idx_user"));
                return Opened { e->gridIndex, e, fieldEditorCommands(*e), { 1, 1 } };
            } },
        // 查看 saves nothing for anyone.
        { "the field grid of 查看, for a user with the design rights", demo::kUser,
            [this](TFormMain& w) {
                TFormFieldEdit* e = viewFromDiagram(w);
                if (!e)
                    return Opened {};
                return Opened { e->grid, e, fieldEditorCommands(*e), { 2, 1 }, { 7, 1 } };
            } },
        { "the test-data editor, for a user without the test-data rights", demo::kTrialUser,
            [this](TFormMain& w) {
                showTableTestData(w, 103);
                modal.then(hold());
                w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click(); // the page's 编辑
                auto* e = shownHeld<TFormDbTestDataEdit>();
                if (!e)
                    return Opened {};
                return Opened { e->grid, e, e->ToolBar->actions() + e->PopupMenuGrid->actions(), { 1, 2 } };
            } },
        { "编辑参数值, for a user without the interface rights", demo::kTrialUser,
            [this](TFormMain& w) {
                showLoginPostParameters(w);
                modal.then(hold());
                w.findChild<QAction*>(QStringLiteral("NEditValueIteface"))->trigger();
                auto* v = shownHeld<TFormInterfaceValue>();
                if (!v)
                    return Opened {};
                return Opened { v->grid, v, {}, { 3, 1 } };
            } },
        { "the field grid of the database page, for a user without the design rights", demo::kTrialUser,
            [](TFormMain& w) {
                w.selectPage(1);
                w.initDb();
                w.PageControlTable->setCurrentIndex(0);
                selectNode(w.TreeViewDb, 102, false);
                w.TreeViewDbClick();
                return Opened { w.gridDb, nullptr, {}, { 1, 1 }, { -1, -1 }, false };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString password = c.user == demo::kUser ? demo::kPassword : c.user;
        TFormMain& w = openAs(c.user, password);
        const Opened o = c.open(w);
        ASSERT_NE(o.grid, nullptr);
        TJStringDataGrid& g = *o.grid;
        s_grid = o.grid;
        ASSERT_FALSE(g.Cells(o.textCell.x(), o.textCell.y()).isEmpty());
        if (o.checkCell.x() >= 0) {
            ASSERT_FALSE(g.CellRect(o.checkCell.x(), o.checkCell.y()).isEmpty());
        }

        // What each try does; the grid is put back after one that changed it.
        const QPoint text = o.textCell;
        const QPoint check = o.checkCell;
        const std::pair<const char*, std::function<void()>> tries[] = {
            { "a click on a check box", [&] { click(g, check); } },
            { "a second click on a check box", [&] { click(g, check); } },
            { "a double click on a check box", [&] { doubleClick(g, check); } },
            { "Space on a check box",
                [&] {
                    click(g, check);
                    key(Qt::Key_Space);
                } },
            { "a click on the current text cell, then typing",
                [&] {
                    click(g, text);
                    click(g, text);
                    type("Z");
                    key(Qt::Key_Return);
                } },
            { "a double click on a text cell, then typing",
                [&] {
                    doubleClick(g, text);
                    type("Z");
                    key(Qt::Key_Return);
                } },
            { "typing",
                [&] {
                    click(g, text);
                    type("Z");
                    key(Qt::Key_Return);
                } },
            { "F2, then typing",
                [&] {
                    click(g, text);
                    key(Qt::Key_F2);
                    type("Z");
                    key(Qt::Key_Return);
                } },
            { "Enter, then typing",
                [&] {
                    click(g, text);
                    key(Qt::Key_Return);
                    type("Z");
                    key(Qt::Key_Return);
                } },
            { "Delete",
                [&] {
                    click(g, text);
                    key(Qt::Key_Delete);
                } },
            { "Backspace",
                [&] {
                    click(g, text);
                    key(Qt::Key_Backspace);
                    key(Qt::Key_Return);
                } },
            { "an input method's text",
                [&] {
                    click(g, text);
                    commit(QStringLiteral("中文"));
                    key(Qt::Key_Return);
                } },
            { "a drag across cells, then typing and Delete",
                [&] {
                    drag(g, text, { text.x() - 1 >= g.FixedCols() ? text.x() - 1 : text.x() + 1, text.y() });
                    type("Z");
                    key(Qt::Key_Delete);
                } },
            { "a mouse wheel on a cell",
                [&] {
                    click(g, text);
                    const QPoint at = g.CellRect(text.x(), text.y()).center();
                    // Down and back up, so the later tries find their cells.
                    for (const int delta : { -120, 120 }) {
                        QWheelEvent wheel(at, g.viewport()->mapToGlobal(at), {}, { 0, delta }, Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
                        QApplication::sendEvent(g.viewport(), &wheel);
                    }
                } },
            { "Ctrl+X",
                [&] {
                    click(g, text);
                    key(Qt::Key_X, Qt::ControlModifier);
                } },
            { "Ctrl+V",
                [&] {
                    click(g, text);
                    QApplication::clipboard()->setText(QStringLiteral("pasted\tY\r\npasted\tY\r\n"));
                    key(Qt::Key_V, Qt::ControlModifier);
                } },
            { "Ctrl+A, then Delete",
                [&] {
                    click(g, text);
                    key(Qt::Key_A, Qt::ControlModifier);
                    key(Qt::Key_Delete);
                } },
            { "Ctrl+A, then Ctrl+X",
                [&] {
                    click(g, text);
                    key(Qt::Key_A, Qt::ControlModifier);
                    key(Qt::Key_X, Qt::ControlModifier);
                } },
        };
        const QStringList before = cells(g);
        QStringList changed;
        for (const auto& [name, step] : tries) {
            if (check.x() < 0 && QByteArray(name).contains("check box"))
                continue;
            if (!o.doubleClicks && QByteArray(name).contains("double click"))
                continue;
            g.setFocus();
            step();
            if (g.EditorMode())
                changed << QStringLiteral("%1 (an editor opened)").arg(QString::fromUtf8(name));
            else if (cells(g) != before)
                changed << QString::fromUtf8(name);
            restore(g, before);
        }
        EXPECT_EQ(changed, QStringList()) << changed.join(QStringLiteral("; ")).toStdString();

        QStringList offered;
        for (QAction* a : o.commands)
            if (a->isEnabled() && !a->isSeparator() && !kLooking.contains(a->text()))
                offered << a->text();
        EXPECT_EQ(offered, QStringList()) << offered.join(' ').toStdString();

        if (o.window) {
            // The last try is left in place: the window closes as it is.
            if (check.x() >= 0)
                click(g, check);
            QPointer<QDialog> d = o.window;
            d->close();
            EXPECT_TRUE(closed());
            EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("确定要放弃修改吗？")))
                << dialogs.texts().join(' ').toStdString();
            if (d)
                delete d.data();
        }
        EXPECT_EQ(sent("FieldsNewMuti") + sent("DbTestDataNewMuti") + sent("InterfacesDetailUpdateValue"), 0);
        window.reset();
        dialogs.clear();
    }
}

// The interface page's test-data sheet is a scratch sheet that nothing
// stores: every user fills it by pasting, to copy it out again as JSON. The
// parameter grids beside it show what is stored and take no paste from a user
// who may not change interfaces.
TEST_F(ReadOnlyGridsTest, TheInterfacePagesTestDataSheetTakesAPasteFromEveryUser)
{
    struct Case {
        QString user;
        QString project;
        int subPage;
        const char* grid;
        QPoint cell;
        bool takes;
    };
    const Case cases[] = {
        // Interface rights, no test-data rights.
        { demo::kUser, demo::kShopName, 4, "gridInterfacesTestData", { 1, 2 }, true },
        { demo::kTrialUser, demo::kProjectName, 4, "gridInterfacesTestData", { 1, 2 }, true },
        { demo::kUser, demo::kProjectName, 4, "gridInterfacesTestData", { 1, 2 }, true },
        { demo::kTrialUser, demo::kProjectName, 1, "gridParamPost", { 1, 1 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString() + " in " + c.project.toStdString() + ", " + c.grid);
        const QString password = c.user == demo::kUser ? demo::kPassword : c.user;
        TFormMain& w = openAs(c.user, password, c.project);
        w.selectPage(2);
        w.initInterfaces();
        selectNode(w.TreeViewInterface, 201, false);
        emit w.TreeViewInterface->Click();
        w.PageControlParam->setCurrentIndex(c.subPage);
        auto* g = w.findChild<TJStringDataGrid*>(QString::fromLatin1(c.grid));
        ASSERT_NE(g, nullptr);
        ASSERT_LT(c.cell.y(), g->RowCount());
        g->setFocus();
        ASSERT_EQ(w.focusWidget(), g);
        const std::pair<const char*, std::function<void()>> pastes[] = {
            { "Ctrl+V", [g] { QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier); } },
            { "粘贴 on the tool bar", [&w] { w.findChild<QToolButton*>("SpeedButtonPaste")->click(); } },
            { "粘贴 in the menu", [&w] { w.findChild<QAction*>("N9")->trigger(); } },
        };
        const QString before = g->Cells(c.cell.x(), c.cell.y());
        for (const auto& [name, paste] : pastes) {
            QApplication::clipboard()->setText(QStringLiteral("pasted\r\nsecond\r\n"));
            g->setCells(c.cell.x(), c.cell.y(), before);
            g->setCol(c.cell.x());
            g->setRow(c.cell.y());
            ASSERT_EQ(QPoint(g->Col(), g->Row()), c.cell);
            paste();
            EXPECT_EQ(g->Cells(c.cell.x(), c.cell.y()) == QStringLiteral("pasted"), c.takes) << name;
            EXPECT_EQ(g->Cells(c.cell.x(), c.cell.y() + 1) == QStringLiteral("second"), c.takes) << name;
        }
        // Select-all and Delete empty the sheet as well.
        g->setCells(c.cell.x(), c.cell.y(), QStringLiteral("typed"));
        QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_EQ(g->Cells(c.cell.x(), c.cell.y()).isEmpty(), c.takes);
        window.reset();
        dialogs.clear();
    }
}

} // namespace
