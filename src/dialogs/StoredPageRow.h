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

// One row a dialog saves, and how its page reads and shows it.
struct RowSave {
    void (TFormMain::*load)(); // reads the page's list again
    JsonRef TFormMain::*list; // the list the page holds
    MainGrid* grid;
    RowOf rowOf; // a row of the list as the page shows it
    RowTest isIt; // picks the row the save writes
    QStringList sent; // the cells the save sends, from column 1 on
    QString failed; // the save's own failure text
};

enum class RowSeen {
    Stored, // the read shows the row as sent; it is the grid's current row
    Absent, // the read shows it not stored, or not as sent
    Unread, // the read failed: the page is kept, the failure told
};

// Reads the page's list through `save.load` and looks for the row as sent.
inline RowSeen readRowAgain(const RowSave& save)
{
    if (!FormMain || !FormMain->readPageAfterUnreadWrite(save.load, save.list))
        return RowSeen::Unread;
    QStringList cells;
    bool stored = findRow(FormMain->*save.list, save.rowOf, save.isIt, &cells) >= 0;
    for (int c = 0; stored && c < save.sent.size(); ++c)
        stored = cells.value(c + 1) == save.sent[c];
    if (!stored)
        return RowSeen::Absent;
    showSavedRow(save.grid, FormMain->*save.list, save.rowOf, save.isIt);
    return RowSeen::Stored;
}

// After a save whose reply could not be read (none came): the service may
// hold the row, and only the page's list read again tells. True when the
// read shows it stored as sent (nothing is said). A row not there is told
// with the save's failure text; a read that fails keeps the page as it was,
// is told by the load and leaves `unsure` set, so that the dialog's next
// save reads first. The dialog stays open whenever this is false.
inline bool followUnreadRow(const RowSave& save, bool& unsure)
{
    const RowSeen seen = readRowAgain(save);
    unsure = seen == RowSeen::Unread;
    if (seen == RowSeen::Absent)
        Dialogs::message(save.failed);
    return seen == RowSeen::Stored;
}

// Before a save sent again after a lost reply that no read could follow
// (`unsure`): the page's list is read first, since the first save may be
// stored and a second would be refused as a duplicate of a row the page
// does not show. Nothing when the save is to be sent; otherwise whether the
// save is over (stored as typed: nothing is sent).
inline std::optional<bool> beforeResend(const RowSave& save, bool& unsure)
{
    if (!unsure)
        return std::nullopt;
    const RowSeen seen = readRowAgain(save);
    if (seen == RowSeen::Unread)
        return false;
    unsure = false;
    if (seen == RowSeen::Stored)
        return true;
    return std::nullopt;
}

} // namespace rowdialog
