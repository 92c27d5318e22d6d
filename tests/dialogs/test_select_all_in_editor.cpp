// Ctrl+A inside an open cell editor selects the editor's text, so that what
// the user types next replaces that cell's text and nothing else; the saved
// list, read back on the page, differs from before in that one cell.
#include "DialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormInterfaceValue.h"
#include "dialogs/GridBatchEditor.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

class SelectAllInEditorTest : public DialogTest {
protected:
    // The cells the user sees: column 0 holds the rows' ids, which a batch
    // save draws anew.
    static QStringList cells(const TJStringDataGrid& g)
    {
        QStringList all;
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 1; c < g.ColCount(); ++c)
                all << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(g.Cells(c, r));
        return all;
    }

    // The cells of `after` that differ from `before`, as "col,row=text".
    static QStringList changes(const QStringList& before, const QStringList& after)
    {
        QStringList changed;
        for (const QString& cell : after)
            if (!before.contains(cell))
                changed << cell;
        return changed;
    }
};

TEST_F(SelectAllInEditorTest, CtrlAInAnOpenEditorSelectsItsTextAndTheTypedTextIsSavedInThatCellOnly)
{
    // What a case opens: the editor's grid, the cell the user edits, its
    // button that saves, and the page's grid that shows what was stored.
    struct Opened {
        TJStringDataGrid* grid = nullptr;
        QPoint cell;
        QPushButton* save = nullptr;
        TJStringDataGrid* page = nullptr;
        int stampCol = -1; // the page's column of the time a row was changed
    };
    struct Case {
        const char* what;
        std::function<Opened(TFormMain&)> open;
    };
    const Case cases[] = {
        { "the test-data editor",
            [this](TFormMain& w) {
                showTableTestData(w, 101);
                modal.then(hold());
                w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click(); // the page's 编辑
                auto* e = shownHeld<GridBatchEditor>();
                return e ? Opened { e->grid, { 2, 2 }, e->ButtonOk, w.gridDbTestData } : Opened {};
            } },
        { "the error-code editor",
            [this](TFormMain& w) {
                w.selectPage(4);
                w.loadGridErrorCode();
                modal.then(hold());
                w.findChild<QAction*>(QStringLiteral("NEditGridErrorCode"))->trigger();
                auto* e = shownHeld<GridBatchEditor>();
                return e ? Opened { e->grid, { 2, 1 }, e->ButtonOk, w.gridErrorCode } : Opened {};
            } },
        { "the prompt editor",
            [this](TFormMain& w) {
                w.selectPage(5);
                w.loadGridPrompt();
                modal.then(hold());
                w.findChild<QAction*>(QStringLiteral("NEditGridPrompt"))->trigger();
                auto* e = shownHeld<GridBatchEditor>();
                return e ? Opened { e->grid, { 2, 1 }, e->ButtonOk, w.gridPrompt } : Opened {};
            } },
        { "编辑参数值",
            [this](TFormMain& w) {
                showLoginPostParameters(w);
                modal.then(hold());
                w.findChild<QAction*>(QStringLiteral("NEditValueIteface"))->trigger();
                auto* v = shownHeld<TFormInterfaceValue>();
                return v ? Opened { v->grid, { 3, 1 }, v->ButtonOk, w.gridParamPost, 7 } : Opened {};
            } },
    };
    const std::pair<const char*, std::function<void(TJStringDataGrid&, QPoint)>> opens[] = {
        { "F2",
            [](TJStringDataGrid& g, QPoint cell) {
                g.setFocus();
                g.setCol(cell.x());
                g.setRow(cell.y());
                QTest::keyClick(&g, Qt::Key_F2);
            } },
        { "a double click",
            [](TJStringDataGrid& g, QPoint cell) {
                // As a mouse sends it: a click, then the second press as a
                // double click, and its release.
                const QPoint at = g.CellRect(cell.x(), cell.y()).center();
                QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
            } },
    };
    // Each run types its own text: the runs share the service's store.
    int run = 0;
    for (const Case& c : cases) {
        for (const auto& [way, openEditor] : opens) {
            const QString typed = QStringLiteral("Q%1").arg(++run);
            SCOPED_TRACE(std::string(c.what) + ", opened by " + way);
            TFormMain& w = openDemoProject();
            const Opened o = c.open(w);
            ASSERT_NE(o.grid, nullptr);
            TJStringDataGrid& g = *o.grid;
            const QString old = g.Cells(o.cell.x(), o.cell.y());
            ASSERT_FALSE(old.isEmpty());
            ASSERT_NE(old, g.Cells(g.ColCount() - 1, g.RowCount() - 1));
            const QStringList stored = cells(*o.page);
            const QStringList shown = cells(g);

            openEditor(g, o.cell);
            ASSERT_TRUE(g.EditorMode());
            QLineEdit* editor = g.InplaceEditor();
            editor->deselect();
            editor->setCursorPosition(0);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            EXPECT_TRUE(g.EditorMode());
            EXPECT_EQ(editor->selectedText(), old);
            EXPECT_EQ(QPoint(g.Col(), g.Row()), o.cell);
            // The keys go where the keyboard sends them: the editor while it
            // is open, else the grid.
            const auto focused
                = [&]() -> QWidget* { return g.EditorMode() ? editor : static_cast<QWidget*>(&g); };
            QTest::keyClicks(focused(), typed);
            QTest::keyClick(focused(), Qt::Key_Return);
            const QString edited = QStringLiteral("%1,%2=").arg(o.cell.x()).arg(o.cell.y());
            EXPECT_EQ(changes(shown, cells(g)), QStringList({ edited + typed }));

            o.save->click();
            EXPECT_TRUE(closed());
            // The page read the list again: only the edited value changed.
            const QStringList now = cells(*o.page);
            QStringList changed = changes(stored, now);
            changed.removeIf(
                [&](const QString& cell) { return cell.startsWith(QStringLiteral("%1,").arg(o.stampCol)); });
            ASSERT_EQ(changed.size(), 1) << changed.join(' ').toStdString();
            EXPECT_TRUE(changed.front().endsWith(QLatin1Char('=') + typed)) << changed.front().toStdString();
            EXPECT_FALSE(
                now.contains(changed.front().section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + old))
                << "the old text stays beside the new one";
            EXPECT_EQ(dialogs.texts(), QStringList());
            window.reset();
            dialogs.clear();
        }
    }
}

} // namespace
