#pragma once

#include <functional>
#include <initializer_list>

#include <QStringList>

class QHBoxLayout;
class QPushButton;
class QWidget;
class TJStringDataGrid;

// What the two dialog frames do alike.
namespace framesupport {

// Centres `w` on its screen (the frames are centred on the desktop).
void centreOnScreen(QWidget& w);
// Centres `w` on its parent window (dialogs centred on the main window); on
// the screen when it has none.
void centreOnParent(QWidget& w);
// The current data row of a main window's grid that edit mode loads from, or
// -1 when the grid has none (no current row, or the caption row).
int currentDataRow(const TJStringDataGrid* grid);
// Runs `step` (a save, a load on show), turning an exception into a message
// box, so that none crosses the event loop; false when it threw or answered
// false.
bool guarded(const std::function<bool()>& step);
// Whether a window may close now: at once when nothing `changed` since it
// was last loaded or sent, else only when the user gives the changes up.
bool mayDiscard(bool changed);
// Every cell text of `grid` row by row, after its size: two states of a
// grid compare equal exactly when they show the same cells.
QStringList gridTexts(const TJStringDataGrid& grid);
// A grid nothing edits: no in-place editor, no check box a click ticks, and
// the keys that would still change cells (Delete, Ctrl+X, Ctrl+V) do nothing.
void readOnlyGrid(TJStringDataGrid& grid);
// One button of a button row: where it goes, its objectName and caption.
struct RowButton {
    QPushButton*& button;
    const char* objectName;
    const char* caption; // UTF-8
};
// A row of buttons at the bottom right of `owner`, in the order given. None
// is a default button: Enter ends a cell edit or breaks a memo line, never
// saves.
QHBoxLayout* buttonRow(QWidget* owner, std::initializer_list<RowButton> buttons);
// The row of "提交", "应用", "取消" of the grid editors.
QHBoxLayout* saveButtonRow(QWidget* owner, QPushButton*& ok, QPushButton*& apply, QPushButton*& cancel);

} // namespace framesupport
