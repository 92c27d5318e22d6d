#pragma once

#include <QRect>

// What the grid hit tests need of a string grid: its size and the client
// rectangle of a cell, empty for a cell scrolled out of view.
class GridGeometry {
public:
    virtual ~GridGeometry() = default;
    virtual int colCount() const = 0;
    virtual int rowCount() const = 0;
    virtual QRect cellRect(int col, int row) const = 0;
};
