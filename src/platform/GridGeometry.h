#pragma once

#include <QRect>

// Columns or rows of a grid whose cells may have a non-empty rectangle: the
// first `fixed` ones, then `first` to `last`. Every other line's cells are
// out of view.
struct GridLines {
    int fixed = 0;
    int first = 0;
    int last = -1;
};

// What the grid hit tests need of a string grid: its size and the client
// rectangle of a cell, empty for a cell scrolled out of view.
class GridGeometry {
public:
    virtual ~GridGeometry() = default;
    virtual int colCount() const = 0;
    virtual int rowCount() const = 0;
    virtual QRect cellRect(int col, int row) const = 0;
    // A grid that knows which lines are on screen says so, so that a hit test
    // looks at those alone; by default every line may be.
    virtual GridLines shownCols() const { return { 0, 0, colCount() - 1 }; }
    virtual GridLines shownRows() const { return { 0, 0, rowCount() - 1 }; }
};

// Calls `f` with every line of `lines` below `count`, in ascending order, until
// `f` returns true; returns the line it stopped at, or -1.
template <typename F> int findGridLine(const GridLines& lines, int count, F&& f)
{
    const int fixedEnd = lines.fixed < count ? lines.fixed : count;
    for (int i = 0; i < fixedEnd; ++i)
        if (f(i))
            return i;
    const int end = lines.last < count - 1 ? lines.last : count - 1;
    for (int i = lines.first > fixedEnd ? lines.first : fixedEnd; i <= end; ++i)
        if (f(i))
            return i;
    return -1;
}
