#pragma once

#include "controls/UnitDataGrid.h"

#include <QStringList>

namespace gridtest {

// Fills a grid from rows of cells written as "a|b|c"; RowCount and ColCount
// follow the rows given.
inline void fill(TStringGrid& grid, const QStringList& rows)
{
    int cols = 0;
    for (const QString& row : rows)
        cols = std::max(cols, int(row.split('|').size()));
    grid.setRowCount(int(rows.size()));
    grid.setColCount(cols);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split('|');
        for (int c = 0; c < cols; ++c)
            grid.setCells(c, r, c < cells.size() ? cells[c] : QString());
    }
}

// The grid's cells as rows written "a|b|c".
inline QStringList dump(const TStringGrid& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.ColCount(); ++c)
            cells.append(grid.Cells(c, r));
        rows.append(cells.join('|'));
    }
    return rows;
}

} // namespace gridtest
