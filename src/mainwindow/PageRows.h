#pragma once

// What a row of a main-window page grid (the mock replies, the dictionary
// values or definition, the error codes, the prompts) is as stored. A dialog
// opened on the row starts from it, never from the shown cells, which the
// grid's keys may have changed.
#include "mainwindow/GridPages.h"

#include <memory>

class TFormMain;
class TJStringDataGrid;

namespace pagerows {

// Records on `grid` the list reply it was just filled from (null: none).
void hold(TJStringDataGrid& grid, std::shared_ptr<const gridpages::Json> reply);

// The stored row behind `grid`'s current row. On the dictionary grid only a
// row of the kind `dictionaryType` (2 static, 3 dynamic) that the page shows.
gridpages::StoredRow storedRow(const TFormMain& window, const TJStringDataGrid* grid, int dictionaryType = 0);

} // namespace pagerows
