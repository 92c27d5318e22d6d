#include "platform/GridGeometry.h"
#include "service/UnitFunction.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A string grid's cell layout: one-pixel grid lines, fixed columns and rows
// that stay in view, the others scrolled from leftCol / topRow on. Cells that
// are scrolled out have empty rectangles, as the real grid reports them.
class FakeGrid : public GridGeometry {
public:
    std::vector<int> widths;
    std::vector<int> heights;
    int fixedCols = 1;
    int fixedRows = 1;
    int leftCol = 1;
    int topRow = 1;

    int colCount() const override { return int(widths.size()); }
    int rowCount() const override { return int(heights.size()); }
    QRect cellRect(int col, int row) const override
    {
        if (!colVisible(col) || !rowVisible(row))
            return {};
        return QRect(start(widths, col, fixedCols, leftCol), start(heights, row, fixedRows, topRow),
            widths[col], heights[row]);
    }

private:
    bool colVisible(int c) const { return c < fixedCols || c >= leftCol; }
    bool rowVisible(int r) const { return r < fixedRows || r >= topRow; }
    static int start(const std::vector<int>& sizes, int index, int fixed, int first)
    {
        int pos = 0;
        for (int i = 0; i < index; ++i)
            if (i < fixed || i >= first)
                pos += sizes[i] + 1;
        return pos;
    }
};

struct HitCase {
    int at;
    int expected;
};

TFormFunction gridFn;

} // namespace

TEST(GridHitTest, ColumnUnderX)
{
    // Column 0 is the hidden id column (width 0); the others start at 1, 52, 113.
    FakeGrid grid;
    grid.widths = { 0, 50, 60, 70 };
    grid.heights = { 20, 18, 18, 18 };
    const HitCase cases[] = {
        { 1, 1 },
        { 50, 1 },
        { 51, 3 }, // the line right of column 1 belongs to no cell
        { 52, 2 },
        { 111, 2 },
        { 112, 3 },
        { 150, 3 },
        { 500, 3 },
        { 0, 3 },
        { -5, 3 },
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(gridFn.GetColByCX(grid, c.at), c.expected) << "x=" << c.at;

    grid.leftCol = 2; // column 1 scrolled out: column 2 now starts at 1
    const HitCase scrolled[] = { { 10, 2 }, { 60, 2 }, { 61, 3 }, { 62, 3 } };
    for (const HitCase& c : scrolled)
        EXPECT_EQ(gridFn.GetColByCX(grid, c.at), c.expected) << "scrolled x=" << c.at;
}

TEST(GridHitTest, RowUnderY)
{
    // Rows span [0,20], [21,39], [40,58] with their bottom edges included.
    FakeGrid grid;
    grid.widths = { 0, 50, 60 };
    grid.heights = { 20, 18, 18, 18 };
    const HitCase cases[] = {
        { 0, 0 },
        { 20, 0 },
        { 21, 1 },
        { 39, 1 },
        { 40, 2 },
        { 58, 2 },
        { 59, 3 },
        { 1000, 3 },
        { -1, 3 },
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(gridFn.GetRowByCY(grid, c.at), c.expected) << "y=" << c.at;

    grid.topRow = 2; // row 1 scrolled out: row 2 now spans [21,39]
    const HitCase scrolled[] = { { 25, 2 }, { 39, 2 }, { 40, 3 } };
    for (const HitCase& c : scrolled)
        EXPECT_EQ(gridFn.GetRowByCY(grid, c.at), c.expected) << "scrolled y=" << c.at;
}

TEST(GridHitTest, ReferenceLineIsTheFirstVisibleOne)
{
    // Without fixed rows or columns the first ones scroll out; the edges are
    // then read from the first row (column) still in view.
    FakeGrid grid;
    grid.widths = { 30, 40, 50 };
    grid.heights = { 10, 12, 14, 16 };
    grid.fixedCols = 0;
    grid.fixedRows = 0;
    grid.leftCol = 0;
    grid.topRow = 2;
    EXPECT_EQ(gridFn.GetColByCX(grid, 10), 0);
    EXPECT_EQ(gridFn.GetColByCX(grid, 35), 1);

    grid.leftCol = 1;
    grid.topRow = 0;
    EXPECT_EQ(gridFn.GetRowByCY(grid, 5), 0);
    EXPECT_EQ(gridFn.GetRowByCY(grid, 20), 1);
}
