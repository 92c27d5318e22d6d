/*
 * Sends mouse and key events to a shown grid and checks the cells, the current cell, the selection
 * and the mouse range they leave behind; two further tests read painted pixels. The mouse range is
 * the pair of corners kept in CurrentCol1, CurrentRow1, CurrentCol2 and CurrentRow2, in the order
 * the user made them, while the selection has its corners sorted. Presses, moves and releases are
 * sent as separate events, so a test can look at the grid in the middle of a drag. The global
 * FormFunction points to a test-owned object while a grid is in use and is put back afterwards.
 */
#include "GridTestSupport.h"
#include "common/TestSupport.h"
#include "service/UnitFunction.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using gridtest::dump;
using gridtest::fill;

namespace {

// A shown edit-mode grid: header, hidden id column, check-box column 3.
class DataGridInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old pointer is kept so that TearDown can put it back before the fixture's own object
        // is destroyed.
        previous = FormFunction;
        FormFunction = &function;
        grid.resize(500, 300);
        grid.setEditing(true);
        grid.setCheckedCell("3");
        grid.setRowColCount(2, 4);
        // fill resizes the grid to five rows and four columns, replacing the two rows set just
        // above. The lower-case "y" in row 2 is there to test that it counts as unchecked.
        fill(grid, { "id|code|name|on", "1|a|A|N", "2|b|B|y", "3|c|C|Y", "4|d|D|N" });
        grid.setFixedRows(1);
        // Zero width hides the id column while its cells stay readable through dump.
        grid.setColWidths(0, 0);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    void TearDown() override { FormFunction = previous; }

    QPoint at(int col, int row) const { return grid.CellRect(col, row).center(); }
    // Qt tells apart the button that caused an event and the buttons held during it. A press names
    // the left button in both, a move has no cause but a held button, and a release has a cause
    // but nothing held any more.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(type, pos, grid.viewport()->mapToGlobal(pos), button, buttons, mods);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    void press(QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void moveTo(QPoint pos) { send(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, mods);
    }
    void click(QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(pos, mods);
        release(pos, mods);
    }
    // The corners come back unsorted: a drag from column 1, row 3 to column 2, row 1 gives { 1, 3,
    // 2, 1 }.
    TGridRect mouseRange() const
    {
        return { grid.CurrentCol1, grid.CurrentRow1, grid.CurrentCol2, grid.CurrentRow2 };
    }

    TFormFunction function;
    TFormFunction* previous = nullptr;
    TJStringDataGrid grid;
};

TEST_F(DataGridInput, PressOnTheCurrentCheckCellToggles)
{
    // One click both makes the cell current and toggles it, so "N" turns into "Y" without a second
    // press.
    click(at(3, 1));
    EXPECT_EQ(grid.Cells(3, 1), "Y");
    click(at(3, 1));
    EXPECT_EQ(grid.Cells(3, 1), "N");
    // Anything but "Y" counts as unchecked.
    click(at(3, 2));
    EXPECT_EQ(grid.Cells(3, 2), "Y");
    // A press on the header (or a resize there) leaves the current cell alone.
    click(at(3, 0));
    EXPECT_EQ(grid.Cells(3, 2), "Y");
    EXPECT_EQ(grid.Row(), 2);
    // Shift does not prevent the toggle.
    click(at(3, 3), Qt::ShiftModifier);
    EXPECT_EQ(grid.Cells(3, 3), "N");
}

// A check box shown in part at the grid's right or bottom edge: the press
// scrolls it into view and ticks it, though the pointer then lies elsewhere.
TEST_F(DataGridInput, APressOnACheckCellShownInPartTicksIt)
{
    for (const bool bottom : { false, true }) {
        SCOPED_TRACE(bottom ? "bottom edge" : "right edge");
        // Scroll position and current cell are reset because the first pass leaves the grid
        // scrolled to column 3.
        grid.setLeftCol(1);
        grid.setTopRow(1);
        grid.setRow(1);
        grid.setCol(1);
        const int row = bottom ? 4 : 1;
        grid.setColWidths(1, 60);
        // Column 0 has no width, so 60 pixels for column 1 and this width for column 2 leave about
        // 30 pixels of column 3 in view.
        grid.setColWidths(2, bottom ? 60 : grid.viewport()->width() - 60 - 30);
        // The header and rows 2 and 3 take 22 pixels each, 21 plus a grid line. With row 1 at this
        // height, about 10 pixels remain for row 4.
        grid.setRowHeights(1, bottom ? grid.viewport()->height() - 3 * 22 - 10 : 21);
        const QRect shown = grid.CellRect(3, row);
        ASSERT_FALSE(shown.isEmpty());
        // The case means something only if the cell really is cut off, so this is checked before
        // the click.
        ASSERT_TRUE(bottom ? shown.height() < grid.RowHeights(row) : shown.width() < grid.ColWidths(3));
        const QString before = grid.Cells(3, row);
        // Two pixels inside the visible corner, so the press lands on the part of the cell that
        // shows.
        const QPoint pos(shown.right() - 2, shown.bottom() - 2);
        click(pos);
        EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(3, row));
        // The press scrolled the cell: the pointer now lies on another one.
        ASSERT_NE(grid.MouseCoord(pos.x(), pos.y()), QPoint(3, row));
        EXPECT_EQ(grid.Cells(3, row), before == "Y" ? "N" : "Y");
    }
}

TEST_F(DataGridInput, ShiftPressExtendsTheMouseRange)
{
    click(at(1, 1));
    // The plain click sets the first corner at column 1, row 1; the Shift click moves just the
    // second corner.
    click(at(2, 3), Qt::ShiftModifier);
    EXPECT_EQ(mouseRange(), (TGridRect { 1, 1, 2, 3 }));
    EXPECT_EQ(grid.Selection(), (TGridRect { 1, 1, 2, 3 }));
    // Delete empties columns 1 and 2 of rows 1 to 3, and the check column outside the range keeps
    // its values.
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|on", "1|||N", "2|||y", "3|||Y", "4|d|D|N" }));
}

TEST_F(DataGridInput, DragStartsAtFivePixels)
{
    struct Case {
        QPoint offset;
        bool drag;
    };
    // The distance is taken per axis, not along the diagonal: (4, 4) is more than five pixels away
    // yet starts no drag, while (-5, -1) does because its horizontal part reaches five.
    const Case cases[] = {
        { { 4, 4 }, false },
        { { -4, 0 }, false },
        { { 5, 0 }, true },
        { { 0, 5 }, true },
        { { -5, -1 }, true },
    };
    for (const Case& c : cases) {
        const QPoint start = at(2, 2);
        press(start);
        moveTo(start + c.offset);
        EXPECT_EQ(grid.startDragMove, c.drag) << c.offset.x() << "," << c.offset.y();
        release(start + c.offset);
        // The release clears both flags, so the next case starts without a drag in progress.
        EXPECT_FALSE(grid.startDragMove);
        EXPECT_FALSE(grid.mouseDownState);
    }
}

TEST_F(DataGridInput, DragSelectsARangeAndNeverTheHeader)
{
    press(at(1, 3));
    moveTo(at(2, 2));
    // The drag went upwards from row 3 to row 2, and the selection still lists the smaller row
    // first.
    EXPECT_EQ(grid.Selection(), (TGridRect { 1, 2, 2, 3 }));
    // Over the header the range ends on row 1; the current cell follows the end.
    moveTo(at(2, 0));
    EXPECT_EQ(grid.CurrentRow2, 1);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 1);
    release(at(2, 0));
    // The mouse range keeps the drag's direction, from row 3 up to row 1, while the selection
    // below holds the same block sorted.
    EXPECT_EQ(mouseRange(), (TGridRect { 1, 3, 2, 1 }));
    EXPECT_EQ(grid.Selection(), (TGridRect { 1, 1, 2, 3 }));
    grid.cutCell();
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|on", "1|||N", "2|||y", "3|||Y", "4|d|D|N" }));
}

TEST_F(DataGridInput, PressAndReleaseWithoutDragLeavesOneCellRange)
{
    click(at(2, 3));
    EXPECT_EQ(mouseRange(), (TGridRect { 2, 3, 2, 3 }));
}

TEST_F(DataGridInput, SelectCellSwitchesTheEditorOffAndOn)
{
    click(at(3, 1));
    // Entering a check column takes goEditing out of the options, so typed keys cannot open a text
    // editor over the box.
    EXPECT_FALSE(grid.Options() & goEditing);
    QTest::keyClicks(&grid, "x");
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Cells(3, 1), "Y");
    click(at(1, 1));
    EXPECT_TRUE(grid.Options() & goEditing);
    // A second press on the current text cell opens the editor on it.
    click(at(1, 1));
    ASSERT_TRUE(grid.EditorMode());
    QTest::keyClicks(grid.InplaceEditor(), "zz");
    // Typed text is already in the cell while the editor is still open.
    EXPECT_EQ(grid.Cells(1, 1), "zz");
    // Moving away closes the editor, keeping the text.
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Down);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Cells(1, 1), "zz");
    // Ctrl+A ends the selection on the last column, a check-box column: the
    // move asks no select-cell event, yet typing still opens no editor there.
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(3, 4));
    QTest::keyClicks(&grid, "x");
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Cells(3, 4), "N");
}

TEST_F(DataGridInput, EditorPassesKeysToTheGridFirst)
{
    grid.setFocus();
    grid.setCol(1);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.EditorMode());
    // Delete and Ctrl+X edit the text, never the range.
    grid.CurrentCol1 = grid.CurrentRow1 = 1;
    grid.CurrentCol2 = 2;
    grid.CurrentRow2 = 4;
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Delete);
    EXPECT_EQ(grid.Cells(2, 4), "D");
    // Ctrl+A selects the editor's text; the grid keeps its selection and
    // its range.
    QTest::keyClicks(grid.InplaceEditor(), "xy");
    // Taken while the editor is open, to compare with the selection after Ctrl+A.
    const TGridRect selection = grid.Selection();
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.InplaceEditor()->selectedText(), "xy");
    EXPECT_EQ(grid.Selection(), selection);
    EXPECT_EQ(QPoint(grid.CurrentCol2, grid.CurrentRow2), QPoint(2, 4));
}

TEST_F(DataGridInput, CtrlAThenDeleteEmptiesAllButHeaderAndIds)
{
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Delete);
    // Check cells are emptied like text cells, leaving an empty string instead of "N".
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|on", "1|||", "2|||", "3|||", "4|||" }));
}

TEST_F(DataGridInput, MouseRangeFollowsKeyboardAndCommandMoves)
{
    press(at(1, 1));
    moveTo(at(2, 2));
    release(at(2, 2));
    EXPECT_EQ(mouseRange(), (TGridRect { 1, 1, 2, 2 }));
    QTest::keyClick(&grid, Qt::Key_Down);
    // A key move drops the dragged block: from column 2, row 2 the Down key leads to row 3, and
    // both corners follow. The Delete after it therefore empties "C" alone.
    EXPECT_EQ(mouseRange(), (TGridRect { 2, 3, 2, 3 }));
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(dump(grid), QStringList({ "id|code|name|on", "1|a|A|N", "2|b|B|y", "3|c||Y", "4|d|D|N" }));
    grid.addRow();
    // The new row 5 becomes current in the same column, and the range shrinks to that cell.
    EXPECT_EQ(mouseRange(), (TGridRect { 2, 5, 2, 5 }));
}

TEST_F(DataGridInput, CtrlKeysCopyAndPaste)
{
    click(at(1, 1));
    click(at(2, 2), Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // A tab separates the cells and a carriage return ends each row, the last one included.
    EXPECT_EQ(QApplication::clipboard()->text(), "a\tA\rb\tB\r");
    click(at(1, 4));
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    // Two rows pasted at the last row make the grid grow by one. The new row has no id because the
    // paste starts in column 1.
    EXPECT_EQ(
        dump(grid), QStringList({ "id|code|name|on", "1|a|A|N", "2|b|B|y", "3|c|C|Y", "4|a|A|N", "|b|B|" }));
}

// The light-blue row highlight, read from the painted pixels.
TEST(DataGridPaint, RowHighlightMarksTheCurrentRowOnly)
{
    const QColor blue(221, 244, 255);
    struct Case {
        const char* name;
        bool editing;
        bool canRowSelect;
        bool rowPainted;
    };
    const Case cases[] = {
        { "read-only grid follows the selected row", false, true, true },
        { "edit mode paints the pressed row", true, true, true },
        { "edit mode without row selection", true, false, false },
    };
    // The object outlives the grids, which are created and destroyed inside the loop, before the
    // pointer is put back.
    TFormFunction function;
    TFormFunction* previous = FormFunction;
    FormFunction = &function;
    for (const Case& c : cases) {
        TJStringDataGrid grid;
        grid.resize(400, 200);
        grid.setEditing(c.editing);
        grid.canRowSelect = c.canRowSelect;
        // The cells stay empty, so no text is drawn over the centre pixels compared below.
        grid.setRowColCount(4, 4);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.CellRect(1, 2).center());
        const QImage image = grid.viewport()->grab().toImage();
        // Column 2 of the pressed row is not the current cell.
        EXPECT_EQ(image.pixelColor(grid.CellRect(2, 2).center()) == blue, c.rowPainted) << c.name;
        // The current cell is blue in all three cases; the rest of its row depends on the mode and
        // on canRowSelect.
        EXPECT_EQ(image.pixelColor(grid.CellRect(1, 2).center()), blue) << c.name;
        EXPECT_NE(image.pixelColor(grid.CellRect(2, 3).center()), blue) << c.name;

        // A reload as the windows do it puts the current cell on row 1; the
        // row clicked before keeps no highlight.
        grid.setRowCount(5);
        grid.setFixedRows(1);
        const QImage reloaded = grid.viewport()->grab().toImage();
        // A row counts as soon as one of its cells is blue, and the break lists it once. Row 1
        // thus shows up even when just its current cell is painted.
        QList<int> blueRows;
        for (int r = 1; r < grid.RowCount(); ++r)
            for (int col = 1; col < grid.ColCount(); ++col)
                if (reloaded.pixelColor(grid.CellRect(col, r).center()) == blue) {
                    blueRows << r;
                    break;
                }
        EXPECT_EQ(blueRows, QList<int> { 1 }) << c.name;
    }
    FormFunction = previous;
}

TEST(DataGridPaint, CheckCellsShowTheStylesPictures)
{
    TJStringDataGrid grid;
    grid.resize(300, 200);
    grid.setCheckedCell("2");
    grid.setRowColCount(4, 3);
    grid.setCells(2, 1, "Y");
    grid.setCells(2, 2, "y");
    grid.setCells(2, 3, "N");
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto cellImage = [&grid](int row) { return grid.viewport()->grab(grid.CellRect(2, row)).toImage(); };
    // If both pictures were alike, the comparisons of cells below would prove nothing.
    EXPECT_NE(grid.FCheck.toImage(), grid.FNoCheck.toImage());
    EXPECT_NE(cellImage(1), cellImage(2));
    // Row 2 holds "y" and is painted like the "N" in row 3: only a capital "Y" shows the ticked
    // picture.
    EXPECT_EQ(cellImage(2), cellImage(3));
    grid.setCells(2, 2, "Y");
    EXPECT_EQ(cellImage(1), cellImage(2));
}

} // namespace
