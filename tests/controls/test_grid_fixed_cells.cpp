// Where the grid's commands land: a right press makes the pressed row current
// before the popup opens, the range the commands use starts on the current
// cell, no row or range command reaches a fixed row or the hidden id column
// (the captions, a second header row of field codes, the ids), and none moves
// the current cell onto a fixed row or column.
#include "GridTestSupport.h"
#include "common/TestSupport.h"
#include "service/UnitFunction.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using gridtest::dump;
using gridtest::fill;

namespace {

// Row 0 is the header, and data rows 1 to 4 carry ids equal to their row numbers, so a dump shows
// at once which row moved or went. Column 0, the id, is given no width by show().
const QStringList kPressRows { "id|code|name|note", "1|a|A|x", "2|b|B|y", "3|c|C|z", "4|d|D|w" };

// Each test runs with the global FormFunction pointing at the fixture's own object and with an
// empty clipboard, so no test sees what an earlier one left behind.
class GridFixedCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept so that TearDown can put it back: the fixture's object dies with the fixture, and
        // the global would otherwise point at a dead object in the next test.
        previous = FormFunction;
        FormFunction = &function;
        // The clipboard belongs to the whole application, so text left by an earlier test could be
        // pasted or compared here.
        QApplication::clipboard()->clear();
    }
    void TearDown() override { FormFunction = previous; }

    // Laid out as the windows do: sized, editing switched on, then filled.
    static void show(TJStringDataGrid& grid, bool editing, const QStringList& rows, int fixedRows = 1)
    {
        grid.resize(420, 240);
        // Only a starting size: the rows given to fill() decide the final count, so kPressRows
        // ends with five rows, the header included.
        grid.setRowColCount(2, 4);
        if (editing)
            grid.setEditing(true);
        fill(grid, rows);
        grid.setFixedRows(fixedRows);
        // Column 0 is still there and still dumped, only without width. Presses aimed at a cell
        // therefore use column 1 or higher.
        grid.setColWidths(0, 0);
        // An ASSERT in a helper returns from the helper alone, so if the window does not become
        // active, setFocus() is skipped and the calling test goes on.
        ASSERT_TRUE(testsupport::showActive(grid));
        grid.setFocus();
    }
    // Sends the press and its release straight to the viewport, in viewport coordinates like those
    // of CellRect(). sendEvent() returns after the grid has handled the event, so its state can be
    // checked on the next line. No context-menu event is sent, so what the tests see comes from
    // the press itself.
    static void rightPress(TJStringDataGrid& grid, QPoint pos)
    {
        QMouseEvent press(QEvent::MouseButtonPress, pos, grid.viewport()->mapToGlobal(pos), Qt::RightButton,
            Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
        // The last two button arguments are the button that changed and the buttons still held
        // after the event, which is why the release passes NoButton for the second.
        QMouseEvent release(QEvent::MouseButtonRelease, pos, grid.viewport()->mapToGlobal(pos),
            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &release);
    }
    // The range as the grid stores it, start cell first and end cell second, not sorted: a range
    // stretched up and to the left reads { 3, 4, 2, 1 }. Selection(), in contrast, is compared as
    // left, top, right, bottom.
    static TGridRect mouseRange(const TJStringDataGrid& grid)
    {
        return { grid.CurrentCol1, grid.CurrentRow1, grid.CurrentCol2, grid.CurrentRow2 };
    }

    TFormFunction function;
    TFormFunction* previous = nullptr;
};

// Each case brings a new grid into some state, presses once, and checks the current cell, the
// selection and the unchanged text. Edit grids then also run the row delete, to show that it takes
// the rows the press left chosen.
TEST_F(GridFixedCells, ARightPressMakesThePressedRowCurrentBeforeThePopup)
{
    struct Case {
        const char* name;
        bool editing;
        std::function<void(TJStringDataGrid&)> before;
        QPoint pressed; // (-1, -1): below the last row
        QPoint current;
        TGridRect selection;
        // After the popup's 删除 in an edit grid; empty for a read-only grid.
        QStringList afterDelete;
    };
    // The inner lambda captures col and row by value because it is called long after at() has
    // returned.
    auto at = [](int col, int row) {
        return [col, row](TJStringDataGrid& g) {
            g.setRow(row);
            g.setCol(col);
        };
    };
    const Case cases[] = {
        { "read-only: another row", false, at(1, 1), { 2, 3 }, { 2, 3 }, { 2, 3, 2, 3 }, {} },
        { "read-only: inside a selection, which stays", false,
            [](TJStringDataGrid& g) {
                // The press at (2, 2) falls within columns 1 to 3 and rows 1 to 3, so the current
                // cell moves there while the selection keeps its nine cells.
                g.setSelection({ 1, 1, 3, 3 });
            },
            { 2, 2 }, { 2, 2 }, { 1, 1, 3, 3 }, {} },
        { "read-only: below the last row", false, at(2, 2), { -1, -1 }, { 2, 2 }, { 2, 2, 2, 2 }, {} },
        { "read-only: the header row", false, at(2, 2), { 3, 0 }, { 2, 2 }, { 2, 2, 2, 2 }, {} },
        { "frozen columns: the frozen cell pressed", false,
            [](TJStringDataGrid& g) {
                g.setFixedCols(2);
                // This flag is what separates this case from the next one: with it, column 1 can
                // become current. Without it, the same press at (1, 3) picks row 3 but leaves the
                // current cell in column 2.
                g.setFixedColsHoldData(true);
                g.setRow(1);
            },
            { 1, 3 }, { 1, 3 }, { 1, 3, 1, 3 }, {} },
        { "label columns: the row, in the current column", false,
            [](TJStringDataGrid& g) {
                g.setFixedCols(2);
                g.setRow(1);
            },
            { 1, 3 }, { 2, 3 }, { 2, 3, 2, 3 }, {} },
        { "edit grid: another row", true, at(1, 1), { 2, 3 }, { 2, 3 }, { 2, 3, 2, 3 },
            { "id|code|name|note", "1|a|A|x", "2|b|B|y", "4|d|D|w" } },
        { "edit grid: below the last row", true, at(1, 2), { -1, -1 }, { 1, 2 }, { 1, 2, 1, 2 },
            { "id|code|name|note", "1|a|A|x", "3|c|C|z", "4|d|D|w" } },
        { "edit grid: inside 全选, which stays", true, [](TJStringDataGrid& g) { g.selectAll(); }, { 1, 2 },
            { 1, 2 }, { 1, 1, 3, 4 }, { "id|code|name|note", "|||" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJStringDataGrid grid;
        show(grid, c.editing, kPressRows);
        c.before(grid);
        const QRect last = grid.CellRect(1, grid.RowCount() - 1);
        // A negative x stands for a point 20 pixels under the bottom row. It is placed in column
        // 1, since column 0 has no width to aim at.
        const QPoint pos = c.pressed.x() < 0 ? QPoint(last.center().x(), last.bottom() + 20)
                                             : grid.CellRect(c.pressed.x(), c.pressed.y()).center();
        rightPress(grid, pos);
        EXPECT_EQ(QPoint(grid.Col(), grid.Row()), c.current);
        EXPECT_EQ(grid.Selection(), c.selection);
        // The press may move the current cell but must not change any text.
        EXPECT_EQ(dump(grid), kPressRows);
        if (!c.editing)
            continue;
        EXPECT_EQ(mouseRange(grid), c.selection);
        // Called directly, so it acts even when the press hit nothing: after a press below the
        // last row with (1, 2) current, row 2 goes. With the whole grid selected, all four data
        // rows go and one empty row remains, hence "|||".
        grid.deleteRow();
        EXPECT_EQ(dump(grid), c.afterDelete);
    }
}

// Where a right press lands decides what the popup's commands act on: a data
// cell (a frozen one included) becomes current, a press on a row off its cells
// (the blank strip right of the last column, a fixed label column) makes the
// row current in the current column, and a press on a header row or below the last row moves
// nothing and reaches nothing. A popup asked for by the keyboard acts on the
// current cell.
TEST_F(GridFixedCells, ARightPressReachesTheRowOrCellItHitOrNothing)
{
    using Target = TStringGrid::PressTarget;
    // These say where the test presses, while Target says what the grid reports. A bare "cell" in
    // the table is this enumerator, and Target::cell is the grid's answer.
    enum Where { cell, rightOfLastColumn, belowLastRow, headerRow };
    struct Case {
        const char* name;
        bool editing;
        // Counts the hidden id column: 1 fixes only that one, and 3 also fixes columns 1 and 2,
        // which leaves column 3 as the only one that is not fixed.
        int frozen; // fixed columns
        Where where;
        // Not read for belowLastRow and headerRow, whose cases leave it as {}.
        QPoint pressed; // the cell, or (-1, row) for the strip right of that row
        QPoint current;
        Target target;
        bool labels = false; // the fixed columns hold labels, not data
    };
    const Case cases[] = {
        { "read-only: a data cell", false, 1, cell, { 3, 3 }, { 3, 3 }, Target::cell },
        { "read-only: right of the last column", false, 1, rightOfLastColumn, { -1, 3 }, { 2, 3 },
            Target::row },
        { "read-only: below the last row", false, 1, belowLastRow, {}, { 2, 1 }, Target::nothing },
        { "read-only: the header row", false, 1, headerRow, {}, { 2, 1 }, Target::nothing },
        { "edit grid: a data cell", true, 1, cell, { 1, 4 }, { 1, 4 }, Target::cell },
        { "edit grid: right of the last column", true, 1, rightOfLastColumn, { -1, 2 }, { 2, 2 },
            Target::row },
        { "edit grid: below the last row", true, 1, belowLastRow, {}, { 2, 1 }, Target::nothing },
        { "edit grid: the header row", true, 1, headerRow, {}, { 2, 1 }, Target::nothing },
        { "edit grid, frozen: the first frozen cell", true, 3, cell, { 1, 3 }, { 1, 3 }, Target::cell },
        { "edit grid, frozen: the second frozen cell", true, 3, cell, { 2, 4 }, { 2, 4 }, Target::cell },
        { "edit grid, frozen: right of the last column", true, 3, rightOfLastColumn, { -1, 2 }, { 3, 2 },
            Target::row },
        { "edit grid, frozen: the header row over a frozen column", true, 3, headerRow, {}, { 3, 1 },
            Target::nothing },
        { "edit grid, labels: the first label", true, 3, cell, { 1, 3 }, { 3, 3 }, Target::row, true },
        { "edit grid, labels: the second label", true, 3, cell, { 2, 4 }, { 3, 4 }, Target::row, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJStringDataGrid grid;
        show(grid, c.editing, kPressRows);
        grid.setFixedCols(c.frozen);
        grid.setFixedColsHoldData(!c.labels);
        grid.setRow(1);
        // Gives column 2 with one fixed column and column 3 with three. Starting at column 2
        // rather than 1 lets a row press show that the current column is kept, not reset to the
        // first data column.
        grid.setCol(std::max(2, c.frozen));
        const QRect lastCol = grid.CellRect(3, 1);
        const QRect lastRow = grid.CellRect(1, grid.RowCount() - 1);
        // The strip right of the last column must be at least 20 pixels wide, or the press meant
        // for it would fall outside the viewport.
        ASSERT_LT(lastCol.right() + 20, grid.viewport()->width());
        QPoint pos;
        switch (c.where) {
        case cell: pos = grid.CellRect(c.pressed.x(), c.pressed.y()).center(); break;
        case rightOfLastColumn:
            // The x comes from the last column's edge and the y from the wanted row, so the point
            // is level with a row but on none of its cells.
            pos = QPoint(lastCol.right() + 20, grid.CellRect(1, c.pressed.y()).center().y());
            break;
        case belowLastRow: pos = QPoint(lastRow.center().x(), lastRow.bottom() + 20); break;
        // With frozen columns the press goes to the header over frozen column 1, otherwise over
        // column 3, so both kinds of header cell are tried.
        case headerRow: pos = QPoint(grid.CellRect(c.frozen > 1 ? 1 : 3, 0).center()); break;
        }
        rightPress(grid, pos);
        EXPECT_EQ(QPoint(grid.Col(), grid.Row()), c.current);
        EXPECT_EQ(grid.rightPressTarget(), c.target);
        EXPECT_EQ(grid.rightPressReaches(Target::nothing), true);
        // The targets build on each other: a press on a cell also reaches its row, a press on a
        // row does not reach a cell, and each press reaches "nothing".
        EXPECT_EQ(grid.rightPressReaches(Target::row), c.target != Target::nothing);
        EXPECT_EQ(grid.rightPressReaches(Target::cell), c.target == Target::cell);
        EXPECT_EQ(dump(grid), kPressRows);
        if (c.editing && c.target != Target::nothing) {
            // A press that reaches a row or cell shrinks the range to the current cell: the strip
            // beside row 2, with column 2 current, gives { 2, 2, 2, 2 }.
            EXPECT_EQ(
                mouseRange(grid), (TGridRect { c.current.x(), c.current.y(), c.current.x(), c.current.y() }));
        }
        // The keyboard's popup acts on the cell the user sees current.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1), grid.mapToGlobal(QPoint(1, 1)));
        // Sent to the grid itself, with no new press before it. The answer must become "cell" even
        // where the last right press reported "nothing", so an old press does not limit the
        // keyboard's popup.
        QApplication::sendEvent(&grid, &request);
        EXPECT_EQ(grid.rightPressTarget(), Target::cell);
    }
}

// With columns frozen, a right press on a frozen cell makes it the cell that
// 粘贴, 剪切 and Delete act on; a copied row pastes from it into the columns it
// came from, and the current cell stays on it when rows come and go.
TEST_F(GridFixedCells, TheCellCommandsActOnTheFrozenCellPressed)
{
    TJStringDataGrid grid;
    show(grid, true, kPressRows);
    // Columns 0 to 2 are fixed, so only the note column is not. The current cell starts in column
    // 3, and just the right press brings it onto a frozen cell.
    grid.setFixedCols(3);
    grid.setFixedColsHoldData(true);
    grid.setRow(1);
    grid.setCol(3);
    rightPress(grid, grid.CellRect(1, 3).center());
    ASSERT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 3));
    QApplication::clipboard()->setText("email");
    grid.pasteCell();
    EXPECT_EQ(
        dump(grid), QStringList({ "id|code|name|note", "1|a|A|x", "2|b|B|y", "3|email|C|z", "4|d|D|w" }));
    grid.cutCell();
    // A cut cell is written as a line of its own, so the text ends with \r even for a single cell.
    EXPECT_EQ(QApplication::clipboard()->text(), "email\r");
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|note", "1|a|A|x", "2|b|B|y", "3||C|z", "4|d|D|w" }));
    rightPress(grid, grid.CellRect(1, 2).center());
    // One line of three pieces: empty, "E" and empty. Pasted from column 1 of row 2 it clears the
    // code, writes the name and clears the note, so empty pieces overwrite too.
    QApplication::clipboard()->setText("\tE\t\r");
    grid.pasteCell();
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|note", "1|a|A|x", "2||E|", "3||C|z", "4|d|D|w" }));
    // Cell (1, 2) is already empty, so the dump stays the same here. The press on (2, 4) below
    // shows Delete removing a text, the "D".
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|note", "1|a|A|x", "2||E|", "3||C|z", "4|d|D|w" }));
    rightPress(grid, grid.CellRect(2, 4).center());
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|note", "1|a|A|x", "2||E|", "3||C|z", "4|d||w" }));
    grid.addRow();
    // The new row is row 5, and the current cell goes there but stays in frozen column 2 instead
    // of jumping to column 3.
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(2, 5));
}

// The range keeps its rows when rows go: a copy reads the rows past the end
// as empty cells, one line each.
TEST_F(GridFixedCells, ARightPressInsideATallRangeDeletesItsRowsAndTheRangeKeepsItsRows)
{
    TJStringDataGrid grid;
    show(grid, true, kPressRows);
    grid.setRow(4);
    grid.setCol(3);
    // The shift-press stretches the range from the current cell (3, 4) to (2, 1), so its start
    // lies below and to the right of its end.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, grid.CellRect(2, 1).center());
    ASSERT_EQ(mouseRange(grid), (TGridRect { 3, 4, 2, 1 }));
    // (2, 1) is a corner of the range and counts as inside it, so the right press leaves the range
    // as it is.
    rightPress(grid, grid.CellRect(2, 1).center());
    EXPECT_EQ(mouseRange(grid), (TGridRect { 3, 4, 2, 1 }));
    grid.deleteRow();
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|note", "|||" }));
    EXPECT_EQ(mouseRange(grid), (TGridRect { 3, 4, 2, 1 }));
    grid.copyCellEditing();
    // Columns 2 and 3 over rows 1 to 4 give four lines of two empty cells, each a tab and a \r,
    // although the grid now has a single data row.
    EXPECT_EQ(QApplication::clipboard()->text(), "\t\r\t\r\t\r\t\r");
    grid.copyCellAsJsonEditing();
    // Two columns make one pair per row: four pairs with a comma and line break between them, and
    // none after the last.
    EXPECT_EQ(QApplication::clipboard()->text(), "\"\":\"\",\r\n\"\":\"\",\r\n\"\":\"\",\r\n\"\":\"\"");
}

// A row the popup's 插入 adds moves no cell: the selection the right press
// kept still tells 删除 to take the range's rows.
TEST_F(GridFixedCells, AnInsertKeepsTheSelectionARightPressKept)
{
    TJStringDataGrid grid;
    show(grid, true, kPressRows);
    grid.selectAll();
    rightPress(grid, grid.CellRect(3, 4).center());
    // The new empty row becomes row 4 and pushes "4|d|D|w" to row 5. The selection still covers
    // rows 1 to 4, so the delete below takes the first three rows and the empty one, and only the
    // old last row is left.
    grid.insertRow();
    EXPECT_EQ(grid.Selection(), (TGridRect { 1, 1, 3, 4 }));
    grid.deleteRow();
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|note", "4|d|D|w" }));
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(3, 1));
}

// The test-data sheet's layout: captions, then the field codes, both fixed.
TEST_F(GridFixedCells, RowAndRangeCommandsNeverReachAFixedRowOrColumn)
{
    // With two fixed rows the first data row is row 2, and the last is row 3.
    const QStringList sheet { "id|代码|名称|备注", "|code|name|note", "1|a|A|x", "2|b|B|y" };
    struct Case {
        const char* name;
        int fixedCols;
        std::function<void(TJStringDataGrid&)> steps;
        QStringList expected;
        QPoint current;
    };
    // The focused widget is looked up when the step runs, not when it is built, so a key goes
    // wherever the step before it left the focus.
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        return [k, mods](TJStringDataGrid& g) { QTest::keyClick(g.window()->focusWidget(), k, mods); };
    };
    const Case cases[] = {
        { "上移 on the first data row", 1, [](TJStringDataGrid& g) { g.moveUp(); }, sheet, { 1, 2 } },
        { "下移 on the first data row", 1, [](TJStringDataGrid& g) { g.moveDown(); },
            { "id|代码|名称|备注", "|code|name|note", "2|b|B|y", "1|a|A|x" }, { 1, 3 } },
        { "插入 on the first data row", 1, [](TJStringDataGrid& g) { g.insertRow(); },
            { "id|代码|名称|备注", "|code|name|note", "|||", "1|a|A|x", "2|b|B|y" }, { 1, 2 } },
        { "全选 then Delete", 1,
            [](TJStringDataGrid& g) {
                // Selecting everything also moves the current cell to the last one, (3, 3), while
                // the ids in column 0 stay out of reach.
                g.selectAll();
                g.deleteCellContent();
            },
            { "id|代码|名称|备注", "|code|name|note", "1|||", "2|||" }, { 3, 3 } },
        { "Ctrl+A then Delete by key", 1,
            [&](TJStringDataGrid& g) {
                key(Qt::Key_A, Qt::ControlModifier)(g);
                key(Qt::Key_Delete)(g);
            },
            { "id|代码|名称|备注", "|code|name|note", "1|||", "2|||" }, { 3, 3 } },
        { "全选 then 剪切", 1,
            [](TJStringDataGrid& g) {
                g.selectAll();
                g.cutCell();
                // Checked inside the step, right after the cut: neither the captions, the field
                // codes nor the ids may be in the copied text.
                EXPECT_EQ(QApplication::clipboard()->text(), "a\tA\tx\rb\tB\ty\r");
            },
            { "id|代码|名称|备注", "|code|name|note", "1|||", "2|||" }, { 3, 3 } },
        { "a range over the header rows: emptying, cutting and deleting rows", 1,
            [](TJStringDataGrid& g) {
                // The range is written directly, from (0, 0) to (1, 2), as no ordinary move would
                // leave it. Cell (1, 2) is the only data cell in it, so emptying and cutting may
                // touch nothing else.
                g.CurrentCol1 = 0;
                g.CurrentRow1 = 0;
                g.CurrentCol2 = 1;
                g.CurrentRow2 = 2;
                g.deleteCellContent();
                g.cutCell();
                g.setSelection({ 1, 2, 1, 3 });
                // The selection covers rows 2 and 3, but the range now runs from row 0 to 2. Row 2
                // is its only data row, so "1" goes, while "2" and both header rows stay.
                g.CurrentRow1 = 0;
                g.CurrentRow2 = 2;
                g.deleteRow();
            },
            { "id|代码|名称|备注", "|code|name|note", "2|b|B|y" }, { 1, 2 } },
        { "粘贴 of two rows on the first data row", 1,
            [](TJStringDataGrid& g) {
                QApplication::clipboard()->setText("p\tP\rq\tQ\r");
                g.pasteCell();
            },
            { "id|代码|名称|备注", "|code|name|note", "1|p|P|x", "2|q|Q|y" }, { 1, 2 } },
        // Frozen columns only stay in view: they hold data like the others.
        { "frozen columns: 全选 then 复制 and Delete reach them", 3,
            [](TJStringDataGrid& g) {
                // setFixedColsHoldData() is not called in this test, and the selection still
                // starts at column 1 although columns 1 and 2 are fixed.
                g.selectAll();
                EXPECT_EQ(g.Selection(), (TGridRect { 1, 2, 3, 3 }));
                g.copyCellEditing();
                EXPECT_EQ(QApplication::clipboard()->text(), "a\tA\tx\rb\tB\ty\r");
                g.deleteCellContent();
            },
            { "id|代码|名称|备注", "|code|name|note", "1|||", "2|||" }, { 3, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->clear();
        TJStringDataGrid grid;
        show(grid, true, sheet, 2);
        grid.setFixedCols(c.fixedCols);
        // The steps rely on this start: fixing columns puts the current cell in the first one that
        // is not fixed, so (1, 2) with one fixed column and (3, 2) with three.
        ASSERT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(c.fixedCols, 2));
        c.steps(grid);
        EXPECT_EQ(dump(grid), c.expected);
        EXPECT_EQ(QPoint(grid.Col(), grid.Row()), c.current);
        // Holds after each case, also the one that set the range's rows to 0: the commands must
        // leave both ends on data rows.
        EXPECT_GE(grid.CurrentRow1, 2);
        EXPECT_GE(grid.CurrentRow2, 2);
    }
}

// A drag from (2, 3) up to the caption row must stop at row 2, so that a following Delete leaves
// the captions and field codes alone.
TEST_F(GridFixedCells, ADragOverTheHeaderRowsEndsOnTheFirstDataRow)
{
    TJStringDataGrid grid;
    show(grid, true, { "id|代码|名称|备注", "|code|name|note", "1|a|A|x", "2|b|B|y" }, 2);
    const QPoint from = grid.CellRect(2, 3).center();
    const QPoint to = grid.CellRect(1, 0).center();
    auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pos, grid.viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // During a move no button changes, so the first argument is NoButton, while the held left
    // button in the second is what makes it a drag.
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // The column follows the mouse to 1, but the row stops at 2 instead of 0. Delete then empties
    // columns 1 and 2 of both data rows and leaves the notes.
    EXPECT_EQ(grid.Selection(), (TGridRect { 1, 2, 2, 3 }));
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(dump(grid), QStringList({ "id|代码|名称|备注", "|code|name|note", "1|||x", "2|||y" }));
}

// A batch editor's grid as it opens: the current cell (1, 1) is the range the
// commands use, before any move.
TEST_F(GridFixedCells, TheRangeStartsOnTheCurrentCellWhenTheEditorOpens)
{
    struct Case {
        const char* name;
        std::function<void(TJStringDataGrid&)> steps;
        QStringList expected;
        QString clipboard;
    };
    const Case cases[] = {
        { "Delete empties the current cell", [](TJStringDataGrid& g) { QTest::keyClick(&g, Qt::Key_Delete); },
            { "id|code|name|note", "1||A|x", "2|b|B|y", "3|c|C|z", "4|d|D|w" }, "" },
        { "Ctrl+C then Ctrl+V a row down copies the code",
            [](TJStringDataGrid& g) {
                QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
                QTest::keyClick(&g, Qt::Key_Down);
                // The key down must take the range along to (1, 2), or the paste would land on row
                // 1 again. The copied "a\r" pastes as one cell: its closing \r adds no empty
                // second row.
                QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
            },
            { "id|code|name|note", "1|a|A|x", "2|a|B|y", "3|c|C|z", "4|d|D|w" }, "a\r" },
        { "a shift-press stretches the range from the current cell, 剪切 empties it",
            [](TJStringDataGrid& g) {
                QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, g.CellRect(2, 2).center());
                g.cutCell();
            },
            { "id|code|name|note", "1|||x", "2|||y", "3|c|C|z", "4|d|D|w" }, "a\tA\rb\tB\r" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->clear();
        TJStringDataGrid grid;
        show(grid, true, kPressRows);
        ASSERT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 1));
        // Checked before any click or key, because the cases use the range at once: it has to be
        // the current cell already, not cell (0, 0) or an empty range.
        EXPECT_EQ(mouseRange(grid), (TGridRect { 1, 1, 1, 1 }));
        c.steps(grid);
        EXPECT_EQ(dump(grid), c.expected);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
    }
}

// While the editor is open, selectAll() works on its text instead of the cells, so the edit goes
// on and neither the current cell nor the range moves.
TEST_F(GridFixedCells, SelectAllWithTheEditorOpenSelectsItsTextAndKeepsTheCurrentCell)
{
    TJStringDataGrid grid;
    show(grid, true, kPressRows);
    grid.setRow(2);
    grid.setCol(2);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.EditorMode());
    QLineEdit* editor = grid.InplaceEditor();
    // F2 opens the editor with its whole text selected. Clearing that first means the selection
    // checked below can only come from selectAll().
    editor->deselect();
    editor->setCursorPosition(0);
    const TGridRect range = mouseRange(grid);
    grid.selectAll();
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_EQ(editor->selectedText(), "B");
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(2, 2));
    EXPECT_EQ(mouseRange(grid), range);
    // Typing replaces the selected "B", and Return writes the result to the cell as "Q". Had
    // nothing been selected, the cursor at position 0 would have given "QB".
    QTest::keyClicks(grid.window()->focusWidget(), "Q");
    QTest::keyClick(grid.window()->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|note", "1|a|A|x", "2|b|Q|y", "3|c|C|z", "4|d|D|w" }));
}

} // namespace
