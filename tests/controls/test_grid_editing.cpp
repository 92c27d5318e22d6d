// Editing a grid as a user does it: the in-place editor over its cell, the
// clipboard keys with the editor open and closed, and a pasted block of cells.
// Keys go to whichever widget holds the focus, as a keyboard's do.
#include "GridTestSupport.h"
#include "common/TestSupport.h"
#include "service/UnitFunction.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using gridtest::dump;
using gridtest::fill;

namespace {

const QStringList kEditRows { "id|code|name|note", "1|a|A|x", "2|b|B|y", "3|c|C|z" };

// A shown grid with a header row and the hidden id column, as every window
// lays one out.
class GridEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = FormFunction;
        FormFunction = &function;
        QApplication::clipboard()->clear();
    }
    void TearDown() override { FormFunction = previous; }

    void show(TJStringDataGrid& grid, bool editing, const QStringList& rows = kEditRows)
    {
        grid.resize(420, 200);
        grid.setEditing(editing);
        grid.setRowColCount(2, 4);
        fill(grid, rows);
        grid.setFixedRows(1);
        grid.setColWidths(0, 0);
        ASSERT_TRUE(testsupport::showActive(grid));
        grid.setFocus();
    }
    static QPoint at(const TJStringDataGrid& grid, int col, int row)
    {
        return grid.CellRect(col, row).center();
    }
    static void click(TJStringDataGrid& grid, int col, int row)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, at(grid, col, row));
    }
    // A key as the keyboard sends it: to the focused widget of the window.
    static void key(TJStringDataGrid& grid, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = grid.window()->focusWidget();
        ASSERT_TRUE(target);
        QTest::keyClick(target, k, mods);
    }
    static void type(TJStringDataGrid& grid, const QString& text)
    {
        for (const QChar c : text) {
            QWidget* target = grid.window()->focusWidget();
            ASSERT_TRUE(target);
            QTest::keyClicks(target, QString(c));
        }
    }
    static QRect editorRect(const TJStringDataGrid& grid) { return grid.InplaceEditor()->geometry(); }

    TFormFunction function;
    TFormFunction* previous = nullptr;
};

TEST_F(GridEditing, EditorOpensOverItsCellFromTheFirstKeyOn)
{
    struct Case {
        const char* name;
        std::function<void(TJStringDataGrid&)> open;
    };
    const Case cases[] = {
        { "a typed letter", [](TJStringDataGrid& g) { type(g, "q"); } },
        { "F2", [](TJStringDataGrid& g) { key(g, Qt::Key_F2); } },
        { "Enter", [](TJStringDataGrid& g) { key(g, Qt::Key_Return); } },
        { "a press on the current cell", [](TJStringDataGrid& g) { click(g, 2, 3); } },
    };
    for (const Case& c : cases) {
        TJStringDataGrid grid;
        show(grid, true);
        click(grid, 2, 3);
        ASSERT_FALSE(grid.EditorMode()) << c.name;
        c.open(grid);
        ASSERT_TRUE(grid.EditorMode()) << c.name;
        EXPECT_TRUE(grid.InplaceEditor()->isVisible()) << c.name;
        EXPECT_EQ(editorRect(grid), grid.CellRect(2, 3)) << c.name;
        EXPECT_EQ(grid.window()->focusWidget(), grid.InplaceEditor()) << c.name;
    }
}

TEST_F(GridEditing, OpenEditorFollowsItsCell)
{
    QStringList rows { "id|code|name|note" };
    for (int r = 1; r <= 40; ++r)
        rows << QStringLiteral("%1|c%1|n%1|x").arg(r);
    TJStringDataGrid grid;
    show(grid, true, rows);
    grid.setRow(20);
    grid.setCol(2);
    type(grid, "typed");
    ASSERT_TRUE(grid.EditorMode());
    ASSERT_EQ(editorRect(grid), grid.CellRect(2, 20));

    // Scrolled by the wheel, down.
    const QRect before = editorRect(grid);
    QWheelEvent wheel(QPointF(10, 40), grid.viewport()->mapToGlobal(QPointF(10, 40)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    ASSERT_NE(grid.CellRect(2, 20).top(), before.top());
    EXPECT_EQ(editorRect(grid), grid.CellRect(2, 20)) << "after a wheel scroll";
    // Scrolled by its scroll bar.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value() + 1);
    EXPECT_EQ(editorRect(grid), grid.CellRect(2, 20)) << "after a scroll-bar scroll";
    // A column to its left widened, a row above it taller.
    grid.setColWidths(1, 90);
    EXPECT_EQ(editorRect(grid), grid.CellRect(2, 20)) << "after a column resize";
    grid.setRowHeights(grid.TopRow(), 40);
    EXPECT_EQ(editorRect(grid), grid.CellRect(2, 20)) << "after a row resize";
    EXPECT_TRUE(grid.InplaceEditor()->isVisible());

    // A row inserted at the edited row: the editor stays over the current
    // cell, now the new empty row, and Escape leaves that row empty.
    grid.insertRow();
    EXPECT_EQ(editorRect(grid), grid.CellRect(2, 20));
    EXPECT_EQ(grid.InplaceEditor()->text(), "");
    EXPECT_EQ(grid.Cells(2, 21), "typed");
    key(grid, Qt::Key_Escape);
    EXPECT_EQ(grid.Cells(2, 20), "");
    EXPECT_EQ(grid.Cells(2, 21), "typed");
}

// Each key of the grid's table with the editor closed and open, in an edit
// grid and a read-only one. The range is the cells (1, 1) to (2, 2); the
// editor, when open, is on cell (1, 2) with its whole text selected.
TEST_F(GridEditing, ClipboardKeysWithTheEditorOpenAndClosed)
{
    struct Case {
        const char* name;
        bool editing;
        bool editorOpen;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* clipboardBefore;
        QStringList cells;
        const char* clipboardAfter;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Case cases[] = {
        { "edit grid: Ctrl+C copies the range", true, false, Qt::Key_C, ctrl, "", kEditRows, "a\tA\rb\tB\r" },
        { "edit grid: Ctrl+X cuts the range", true, false, Qt::Key_X, ctrl, "",
            { "id|code|name|note", "1|||x", "2|||y", "3|c|C|z" }, "a\tA\rb\tB\r" },
        { "edit grid: Delete empties the range", true, false, Qt::Key_Delete, none, "keep",
            { "id|code|name|note", "1|||x", "2|||y", "3|c|C|z" }, "keep" },
        { "edit grid: Ctrl+V pastes at the current cell", true, false, Qt::Key_V, ctrl, "p\tq\rr\ts\r",
            { "id|code|name|note", "1|a|A|x", "2|p|q|y", "3|r|s|z" }, "p\tq\rr\ts\r" },
        { "edit grid: Ctrl+A selects every data cell", true, false, Qt::Key_A, ctrl, "keep", kEditRows,
            "keep" },
        { "editor: Ctrl+C copies its selected text", true, true, Qt::Key_C, ctrl, "", kEditRows, "b" },
        { "editor: Ctrl+X cuts its selected text", true, true, Qt::Key_X, ctrl, "",
            { "id|code|name|note", "1|a|A|x", "2||B|y", "3|c|C|z" }, "b" },
        { "editor: Delete deletes its selected text", true, true, Qt::Key_Delete, none, "keep",
            { "id|code|name|note", "1|a|A|x", "2||B|y", "3|c|C|z" }, "keep" },
        { "editor: Ctrl+V of one piece replaces its selected text", true, true, Qt::Key_V, ctrl, "word",
            { "id|code|name|note", "1|a|A|x", "2|word|B|y", "3|c|C|z" }, "word" },
        { "editor: Ctrl+V of a block pastes cells", true, true, Qt::Key_V, ctrl, "p\tq\rr\ts\r",
            { "id|code|name|note", "1|a|A|x", "2|p|q|y", "3|r|s|z" }, "p\tq\rr\ts\r" },
        { "editor: Ctrl+A selects its text", true, true, Qt::Key_A, ctrl, "keep", kEditRows, "keep" },
        { "read-only grid: Ctrl+C copies the selection", false, false, Qt::Key_C, ctrl, "", kEditRows,
            "a\tA\r\nb\tB\r\n" },
        { "read-only grid: Ctrl+V pastes at the current cell", false, false, Qt::Key_V, ctrl, "p\tq\rr\ts\r",
            { "id|code|name|note", "1|a|A|x", "2|p|q|y", "3|r|s|z" }, "p\tq\rr\ts\r" },
        { "read-only grid: Ctrl+A selects every data cell", false, false, Qt::Key_A, ctrl, "keep", kEditRows,
            "keep" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJStringDataGrid grid;
        show(grid, c.editing);
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboardBefore));
        // The range by the mouse (or, read-only, the selection), ending on
        // cell (1, 2).
        grid.setSelection({ 2, 1, 1, 2 });
        grid.CurrentCol1 = 2;
        grid.CurrentRow1 = 1;
        grid.CurrentCol2 = 1;
        grid.CurrentRow2 = 2;
        if (c.editorOpen) {
            key(grid, Qt::Key_F2);
            ASSERT_TRUE(grid.EditorMode());
            ASSERT_EQ(grid.InplaceEditor()->selectedText(), "b");
            if (c.key == Qt::Key_A)
                grid.InplaceEditor()->deselect();
        }
        key(grid, c.key, c.mods);
        EXPECT_EQ(dump(grid), c.cells);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.clipboardAfter));
        if (c.key == Qt::Key_A && c.editorOpen) {
            // The edit goes on in the same cell, with its whole text selected.
            EXPECT_TRUE(grid.EditorMode());
            EXPECT_EQ(grid.InplaceEditor()->selectedText(), "b");
            EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 2));
        } else if (c.key == Qt::Key_A) {
            EXPECT_EQ(grid.Selection(), (TGridRect { 1, 1, 3, 3 }));
            EXPECT_FALSE(grid.EditorMode());
        }
    }
}

// An X keyboard sends Delete, Backspace and Escape with a control character as
// their text: none of them opens the editor or writes that character into a
// cell, while a letter still does, and so does a character outside the basic
// plane.
TEST_F(GridEditing, ControlCharacterKeysOpenNoEditor)
{
    struct Case {
        const char* name;
        Qt::Key key;
        QString text;
        QStringList cells;
        bool opens = false;
    };
    const Case cases[] = {
        { "Delete", Qt::Key_Delete, QStringLiteral("\x7f"),
            { "id|code|name|note", "1|a|A|x", "2||B|y", "3|c|C|z" } },
        { "Backspace", Qt::Key_Backspace, QStringLiteral("\b"), kEditRows },
        { "Escape", Qt::Key_Escape, QStringLiteral("\x1b"), kEditRows },
        { "a letter", Qt::Key_Q, QStringLiteral("q"),
            { "id|code|name|note", "1|a|A|x", "2|q|B|y", "3|c|C|z" }, true },
        // Its text is two UTF-16 units, a surrogate pair.
        { "a character outside the basic plane", Qt::Key(0xD842), QStringLiteral("𠮷"),
            { "id|code|name|note", "1|a|A|x", "2|𠮷|B|y", "3|c|C|z" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJStringDataGrid grid;
        show(grid, true);
        click(grid, 1, 2);
        ASSERT_FALSE(grid.EditorMode());
        QWidget* target = grid.window()->focusWidget();
        ASSERT_TRUE(target);
        QTest::sendKeyEvent(QTest::Click, target, c.key, c.text, Qt::NoModifier);
        EXPECT_EQ(dump(grid), c.cells);
        EXPECT_EQ(grid.EditorMode(), c.opens);
    }
}

// A three-line block lands in the same cells whether Ctrl+V or the tool bar's
// paste puts it there, from every state a user reaches by clicks and keys.
TEST_F(GridEditing, ThreeLinePasteByKeyEqualsToolBarPaste)
{
    const QString block = QStringLiteral("k1\tv1\r\nk2\tv2\r\nk3\tv3\r\n");
    struct Case {
        const char* name;
        std::function<void(TJStringDataGrid&)> reach;
        QStringList cells;
    };
    const QStringList belowRow1 { "id|code|name|note", "1|k1|v1|x", "2|k2|v2|y", "3|k3|v3|z" };
    const Case cases[] = {
        { "a clicked cell", [](TJStringDataGrid& g) { click(g, 1, 1); }, belowRow1 },
        { "a clicked current cell, which opens the editor",
            [](TJStringDataGrid& g) {
                click(g, 1, 1);
                click(g, 1, 1);
                ASSERT_TRUE(g.EditorMode());
            },
            belowRow1 },
        { "typing into a cell",
            [](TJStringDataGrid& g) {
                click(g, 1, 1);
                type(g, "zz");
                ASSERT_TRUE(g.EditorMode());
            },
            belowRow1 },
        { "Ctrl+A in an open editor",
            [](TJStringDataGrid& g) {
                click(g, 1, 1);
                key(g, Qt::Key_F2);
                key(g, Qt::Key_A, Qt::ControlModifier);
                ASSERT_TRUE(g.EditorMode());
            },
            belowRow1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText(block);
        TJStringDataGrid byKey;
        show(byKey, true);
        c.reach(byKey);
        key(byKey, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dump(byKey), c.cells);

        TJStringDataGrid byToolBar;
        show(byToolBar, true);
        c.reach(byToolBar);
        byToolBar.pasteCell();
        EXPECT_EQ(dump(byToolBar), c.cells);
        // The editor, when still open, shows its cell's new text.
        if (byKey.EditorMode()) {
            EXPECT_EQ(byKey.InplaceEditor()->text(), byKey.Cells(byKey.Col(), byKey.Row()));
        }
    }
}

// A text wider than its column is cut at the column's edge, in the current
// cell and the highlighted current row as anywhere else.
TEST_F(GridEditing, CellTextStaysInsideItsCell)
{
    for (const bool editing : { false, true }) {
        SCOPED_TRACE(editing ? "edit grid" : "read-only grid");
        TJStringDataGrid grid;
        show(grid, editing,
            { "id|type|name|note", "1|bigintbigint||bigintbigint", "2|bigintbigint||bigintbigint" });
        grid.setColWidths(1, 30);
        grid.setColWidths(3, 30);
        // The current cell on row 1, and row 2 highlighted by a press.
        click(grid, 3, 2);
        grid.setCol(1);
        grid.setRow(1);
        if (!editing)
            grid.RowSelect(3, 2);
        const QImage image = grid.viewport()->grab().toImage();
        for (int row = 1; row <= 2; ++row) {
            const QRect next = grid.CellRect(2, row).adjusted(1, 1, -1, -1);
            int ink = 0;
            for (int x = next.left(); x <= next.right(); ++x)
                for (int y = next.top(); y <= next.bottom(); ++y)
                    ink += qGray(image.pixel(x, y)) < 128;
            EXPECT_EQ(ink, 0) << "row " << row;
        }
    }
}

} // namespace
