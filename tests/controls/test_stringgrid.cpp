/*
 * Drives a shown grid through its setters and through synthesized mouse, wheel and key events,
 * then reads back the current cell, selection, top row, cell rectangles and texts. The shared
 * fixture supplies an active grid of 6 columns and 100 rows whose column 0 and row 0 are fixed, so
 * the current cell starts at (1, 1). Hit tests run both on the grid and on a wrapper offering its
 * bare geometry, and the two answers must agree. The remaining tests fill a grid with many rows
 * and compare the pixels of rendered text.
 */
#include "GridTestSupport.h"
#include "common/TestSupport.h"
#include "service/UnitFunction.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The framework builds a new fixture for each test, so options, handlers and scrolling set in one
// test do not reach the next.
class StringGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(300, 200);
        grid.setColCount(6);
        grid.setRowCount(100);
        grid.setDefaultRowHeight(20);
        // The current cell paints as selected while the grid has no focus.
        ASSERT_TRUE(testsupport::showActive(grid));
    }
    TStringGrid grid;
};

TEST_F(StringGrid, SelectionCornersBecomeAnchorAndCurrentCell)
{
    struct Case {
        TGridRect given;
        int col, row;
        TGridRect selection;
    };
    // The second corner given becomes the current cell, while Selection() comes back ordered: { 4,
    // 5, 2, 1 } gives current cell (2, 1) and { 2, 1, 4, 5 }. The order of the cases matters, as
    // the last one expects the current cell the second one left.
    const Case cases[] = {
        { { 1, 2, 3, 4 }, 3, 4, { 1, 2, 3, 4 } },
        // Right to left and bottom to top keep their orientation.
        { { 4, 5, 2, 1 }, 2, 1, { 2, 1, 4, 5 } },
        // A corner outside the grid leaves only the current cell selected.
        { { -1, -1, -1, -1 }, 2, 1, { 2, 1, 2, 1 } },
    };
    for (const Case& c : cases) {
        grid.setSelection(c.given);
        EXPECT_EQ(grid.Col(), c.col);
        EXPECT_EQ(grid.Row(), c.row);
        EXPECT_EQ(grid.Selection(), c.selection);
    }
}

TEST_F(StringGrid, SelectCellRunsBeforeTheMoveAndCanRefuse)
{
    QList<QPoint> asked;
    grid.OnSelectCell = [&](int col, int row, bool& canSelect) {
        asked.append({ col, row });
        EXPECT_EQ(grid.Col(), 1) << "the current cell has not moved yet";
        canSelect = col != 3;
    };
    grid.setCol(3);
    EXPECT_EQ(grid.Col(), 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.CellRect(3, 2).center());
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    // Both refused moves asked with their full target: setCol(3) kept row 1, and the click named
    // row 2 as well. The list is compared before setCol(2), which is a move of its own.
    EXPECT_EQ(asked, QList<QPoint>({ { 3, 1 }, { 3, 2 } }));
    grid.setCol(2);
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(StringGrid, FixedCellsStayAddressableAndPressesLeaveTheCurrentCell)
{
    grid.setCells(0, 0, "corner");
    grid.setCells(2, 0, "caption");
    EXPECT_EQ(grid.Cells(2, 0), "caption");
    // Column 9 lies outside the six columns: reading it gives an empty text, and writing to it has
    // to be harmless.
    EXPECT_EQ(grid.Cells(9, 0), "");
    grid.setCells(9, 0, "ignored");
    grid.setRow(3);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.CellRect(2, 0).center());
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(StringGrid, CellRectIsEmptyOutOfViewAndMatchesTheHitTests)
{
    TFormFunction function;
    // Rows take 21 pixels with their line, so a view under 200 pixels high starting at row 50
    // shows neither row 10 above it nor row 99 below it.
    grid.setTopRow(50);
    EXPECT_EQ(grid.TopRow(), 50);
    EXPECT_TRUE(grid.CellRect(1, 10).isEmpty());
    EXPECT_TRUE(grid.CellRect(1, 99).isEmpty());
    const QRect header = grid.CellRect(1, 0);
    const QRect first = grid.CellRect(1, 50);
    // The first scrolled row sits directly under the fixed header, one grid line apart, whatever
    // row that is.
    EXPECT_EQ(first.top(), header.top() + header.height() + grid.GridLineWidth());
    EXPECT_EQ(grid.MouseCoord(first.center().x(), first.center().y()), QPoint(1, 50));
    EXPECT_EQ(function.GetRowByCY(grid, first.center().y()), 50);
    EXPECT_EQ(function.GetColByCX(grid, grid.CellRect(2, 50).center().x()), 2);
    // A fixed cell of width 0 has a height but no width.
    grid.setColWidths(0, 0);
    EXPECT_EQ(grid.CellRect(0, 50).width(), 0);
    EXPECT_EQ(grid.CellRect(0, 50).height(), 20);
}

// The grid's own geometry seen without its shown lines, so the hit tests walk
// every row and column as the routine is written.
class EveryLine : public GridGeometry {
public:
    explicit EveryLine(const TStringGrid& grid)
        : m_grid(grid)
    {
    }
    int colCount() const override { return m_grid.colCount(); }
    int rowCount() const override { return m_grid.rowCount(); }
    // Rectangles come from the grid itself, so a differing answer can only come from which lines
    // the hit test walks.
    QRect cellRect(int col, int row) const override { return m_grid.cellRect(col, row); }

private:
    // Held by reference, so later scrolling and resizing show through; the grid must outlive this
    // object.
    const TStringGrid& m_grid;
};

TEST_F(StringGrid, HitTestsAnswerAsOverEveryLineAtTheTopAndTheBottom)
{
    // The data grid's layout: hidden id column, header row, many rows.
    TFormFunction function;
    grid.setRowCount(1000);
    grid.setColWidths(0, 0);
    grid.setColWidths(2, 30);
    grid.setRowHeights(0, 18);
    const EveryLine everyLine(grid);
    // A point in no column or row answers with the last one, here 5 or 999, which is why -3 and
    // 400 agree. Otherwise row k starts at 19 + 21 * (k - 1) when row 1 is on top: y 145 is the
    // first pixel of row 7.
    struct Case {
        const char* where;
        int topRow;
        int x, y;
        int col, row;
    };
    // Column 0 has width 0, so column 1 spans x 1-64 and column 2 x 66-95;
    // the header spans y 0-18 and each row below 21 pixels, from 19 on
    // (bottom edge included). Scrolled to the bottom, row 993 comes first.
    const Case cases[] = {
        { "top", 1, 0, 0, 5, 0 }, // x 0 is in no column: column 0 is 0 wide
        { "top", 1, 1, 18, 1, 0 },
        { "top", 1, 64, 19, 1, 1 },
        { "top", 1, 65, 39, 5, 1 }, // the line between columns 1 and 2 is in no column
        { "top", 1, 66, 40, 2, 2 },
        { "top", 1, 95, 60, 2, 2 },
        { "top", 1, 299, 145, 5, 7 },
        { "top", 1, -3, -3, 5, 999 },
        { "top", 1, 400, 400, 5, 999 },
        { "bottom", 999, 0, 0, 5, 0 },
        { "bottom", 999, 1, 19, 1, 993 },
        { "bottom", 999, 66, 41, 2, 994 },
        { "bottom", 999, 100, 144, 3, 998 },
        { "bottom", 999, 100, 150, 3, 999 },
        { "bottom", 999, 100, 400, 3, 999 },
        { "bottom", 999, -3, -3, 5, 999 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        grid.setTopRow(c.topRow);
        EXPECT_EQ(function.GetColByCX(grid, c.x), c.col);
        EXPECT_EQ(function.GetRowByCY(grid, c.y), c.row);
        EXPECT_EQ(function.GetColByCX(everyLine, c.x), c.col);
        EXPECT_EQ(function.GetRowByCY(everyLine, c.y), c.row);
    }
    // Every pixel of the view, at the bottom, against the walk over every line.
    grid.setTopRow(999);
    // The range runs two pixels past both edges to cover the answers for points outside the view,
    // and the assertion stops at the first mismatch.
    for (int x = -2; x < grid.viewport()->width() + 2; ++x)
        ASSERT_EQ(function.GetColByCX(grid, x), function.GetColByCX(everyLine, x)) << "x=" << x;
    for (int y = -2; y < grid.viewport()->height() + 2; ++y)
        ASSERT_EQ(function.GetRowByCY(grid, y), function.GetRowByCY(everyLine, y)) << "y=" << y;
}

TEST_F(StringGrid, KeyboardMovesAndScrolls)
{
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Col(), 5);
    EXPECT_EQ(grid.Row(), 99);
    // Moving the current cell by key must also scroll it into view.
    EXPECT_FALSE(grid.CellRect(5, 99).isEmpty());
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 1));
    EXPECT_EQ(grid.TopRow(), 1);
    // Shift extends the selection from the anchor.
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (TGridRect { 1, 1, 2, 2 }));
    QTest::keyClick(&grid, Qt::Key_PageDown);
    // How far a page reaches depends on the view's height, so only the direction is checked.
    // Without Shift the selection shrinks to the new current cell, still in column 2.
    EXPECT_GT(grid.Row(), 2);
    EXPECT_EQ(grid.Selection(), (TGridRect { 2, grid.Row(), 2, grid.Row() }));
}

TEST_F(StringGrid, WheelAndScrollBarScrollByRows)
{
    // An angle of -120 is one notch towards the user and moves the top row by three, from 1 to 4.
    QWheelEvent wheel(QPointF(50, 50), grid.viewport()->mapToGlobal(QPoint(50, 50)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_EQ(grid.TopRow(), 4);
    grid.verticalScrollBar()->setValue(40);
    EXPECT_EQ(grid.TopRow(), 40);
    EXPECT_EQ(grid.MouseCoord(5, grid.CellRect(1, 40).center().y()).y(), 40);
}

TEST_F(StringGrid, EditorGivesEveryKeyToTheHandlerFirst)
{
    grid.setOptions(grid.Options() | goEditing);
    QList<int> seen;
    // The handler gets the key by reference, and setting it to 0 swallows the key before the
    // editor sees it. B is therefore listed in seen but missing from the cell.
    grid.OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        seen.append(key);
        if (key == Qt::Key_B)
            key = 0;
    };
    grid.setFocus();
    QTest::keyClicks(&grid, "a");
    ASSERT_TRUE(grid.EditorMode());
    QTest::keyClicks(grid.InplaceEditor(), "bc");
    // The cell follows the typing while the editor is still open; Escape below puts back the empty
    // text from before the edit.
    EXPECT_EQ(grid.Cells(1, 1), "ac");
    EXPECT_EQ(seen, QList<int>({ Qt::Key_A, Qt::Key_B, Qt::Key_C }));
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Cells(1, 1), "");
}

TEST_F(StringGrid, ColumnSizingByDraggingTheHeaderBorder)
{
    grid.setOptions(grid.Options() | goColSizing);
    const QRect cell = grid.CellRect(1, 0);
    // The border is the pixel just right of the column, on its grid line. Dragging it by 30 turns
    // the width of 64 into 94.
    const QPoint border(cell.left() + cell.width(), cell.center().y());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, border);
    // Built by hand so that the move reports the left button as held, which is what makes it a
    // drag.
    QMouseEvent move(QEvent::MouseMove, border + QPoint(30, 0), grid.viewport()->mapToGlobal(border),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, border + QPoint(30, 0));
    EXPECT_EQ(grid.ColWidths(1), 94);
    EXPECT_EQ(grid.Col(), 1);
}

// Many rows: filling, painting and scrolling do not depend on the row count.
TEST(StringGridLarge, FillPaintAndScroll)
{
    TJStringDataGrid grid;
    grid.resize(800, 600);
    // Row 0 is the header, so this leaves 50000 data rows, and the loop below writes 1.5 million
    // cells.
    grid.setRowColCount(50001, 30);
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            grid.setCells(c, r, QString::number(r));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_FALSE(grid.viewport()->grab().isNull());
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    EXPECT_FALSE(grid.CellRect(1, 50000).isEmpty());
    EXPECT_FALSE(grid.viewport()->grab().isNull());
    // The view is at the very bottom when the rows under it vanish, so the grid has to scroll back
    // to its new last row and keep the texts that remain.
    grid.setRowCount(20001);
    EXPECT_FALSE(grid.CellRect(1, 20000).isEmpty());
    EXPECT_EQ(grid.Cells(29, 20000), "20000");
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.TopRow(), 1);
}

} // namespace

namespace {

// The lowest row holding ink within the first `width` pixels of a cell's text.
int inkBottom(const QImage& image, const QRect& cell, int width)
{
    // Stays -1 when no pixel is dark enough. Rows are scanned downwards, so the last hit is the
    // lowest.
    int bottom = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left() + 1; x < cell.left() + width; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bottom = y;
    return bottom;
}

} // namespace

TEST_F(StringGrid, CellTextsShareOneBaselineWhateverTheirScript)
{
    grid.setColWidths(1, 120);
    grid.setColWidths(2, 120);
    for (const QString& s : { QStringLiteral("state"), QStringLiteral("state 状态") }) {
        grid.setCells(1, 1, QStringLiteral("state"));
        grid.setCells(2, 1, s);
        grid.setCells(1, 2, QStringLiteral("line\r\nnext"));
        QImage image(grid.viewport()->size(), QImage::Format_RGB32);
        grid.viewport()->render(&image);
        // Only the width of "stat" is searched: these letters have no descenders, so their lowest
        // ink marks the baseline, and the Chinese glyphs further right are left out.
        const int width = grid.fontMetrics().horizontalAdvance(QStringLiteral("stat"));
        const int plain = inkBottom(image, grid.CellRect(1, 1), width);
        // Without this check two cells with no ink would both give -1 and pass as equal.
        ASSERT_GE(plain, 0);
        EXPECT_EQ(inkBottom(image, grid.CellRect(2, 1), width), plain) << s.toStdString();
        // A line break shows as a blank on the one line, not as a second line.
        EXPECT_LE(inkBottom(image, grid.CellRect(1, 2), width) - grid.CellRect(1, 2).top(),
            plain - grid.CellRect(1, 1).top() + 3);
    }
}
