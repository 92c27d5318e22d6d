#pragma once

// The start of a dialog opened on a row of a main-window page grid: the row
// as stored, which the page holds, not the cells it shows. Every field the
// dialog writes back that the user did not touch is then what is stored.
#include "controls/UnitDataGrid.h"
#include "mainwindow/PageRows.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/LoadFailure.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace rowdialog {

// Tells the user why a dialog has nothing stored to start from: the page's
// list could not be read, or it holds no such row.
inline void tellNothingStored(const gridpages::StoredRow& row)
{
    if (row.state == gridpages::StoredRow::State::unread)
        Dialogs::warning(loadfailure::kListUnloaded);
    else
        Dialogs::message(QStringLiteral("对象不存在！"));
}

// The stored cells of the current row of `grid` (column 0 the id), or
// nothing, which is told. `dictionaryType` as in pagerows::storedRow.
inline std::optional<QStringList> storedCells(const MainGrid* grid, int dictionaryType = 0)
{
    if (!FormMain)
        return std::nullopt;
    const gridpages::StoredRow row = pagerows::storedRow(*FormMain, grid, dictionaryType);
    if (row.state == gridpages::StoredRow::State::found)
        return row.cells;
    tellNothingStored(row);
    return std::nullopt;
}

// The row a save wrote: a new one by its code (column 1), an edited one by
// its id (column 0).
inline std::function<bool(const QStringList&)> rowOfSave(bool isNew, const QString& code, int id)
{
    return [=](const QStringList& row) {
        return isNew ? row.value(1) == code : row.value(0) == QString::number(id);
    };
}

using RowOf = QStringList (*)(const gridpages::Json&);
using RowTest = std::function<bool(const QStringList&)>;

// The place of the row `isIt` picks among the rows of `list` (as `rowOf`
// makes them, column 0 the id), and its cells; -1 when there is none.
inline int findRow(const JsonRef& list, RowOf rowOf, const RowTest& isIt, QStringList* cells = nullptr)
{
    const gridpages::Json* rows = gridpages::listRows(list.get());
    if (!rows)
        return -1;
    for (std::size_t k = 0; k < rows->size(); ++k) {
        QStringList row = rowOf((*rows)[k]);
        if (isIt(row)) {
            if (cells)
                *cells = std::move(row);
            return int(k);
        }
    }
    return -1;
}

// After a save and the page's reload: the row written is the current row of
// `grid`, which the reload filled from `list` in order.
inline void showSavedRow(MainGrid* grid, const JsonRef& list, RowOf rowOf, const RowTest& isIt)
{
    const int found = findRow(list, rowOf, isIt);
    if (grid && found >= 0 && found + grid->FixedRows() < grid->RowCount())
        grid->setRow(found + grid->FixedRows());
}

// After a save of one row whose reply could not be read (none came): the
// service may hold the row, and only the page's list read again through
// `load` tells. True when the row `isIt` picks among the rows read holds
// every cell of `sent` from column 1 on: it is made the current row of
// `grid`, and nothing is said. A row not there, or not as sent, is told with
// `failed`; a read that fails keeps the page as it was and is told by the
// load. The dialog stays open whenever this is false.
inline bool followUnreadRow(void (TFormMain::*load)(), JsonRef TFormMain::*list, MainGrid* grid, RowOf rowOf,
    const RowTest& isIt, const QStringList& sent, const QString& failed)
{
    if (!FormMain || !FormMain->readPageAfterUnreadWrite(load, list))
        return false;
    QStringList cells;
    bool stored = findRow(FormMain->*list, rowOf, isIt, &cells) >= 0;
    for (int c = 0; stored && c < sent.size(); ++c)
        stored = cells.value(c + 1) == sent[c];
    if (!stored) {
        Dialogs::message(failed);
        return false;
    }
    showSavedRow(grid, FormMain->*list, rowOf, isIt);
    return true;
}

} // namespace rowdialog
