#pragma once

// The start of a dialog opened on a row of a main-window page grid: the row
// as stored, which the page holds, not the cells it shows. Every field the
// dialog writes back that the user did not touch is then what is stored.
#include "mainwindow/PageRows.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/LoadFailure.h"

#include <QStringList>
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

} // namespace rowdialog
