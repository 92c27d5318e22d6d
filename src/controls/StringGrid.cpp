/*
 * Draws and runs a grid of text cells with fixed header rows and columns, scrolled by whole rows
 * and columns, with one line editor laid over the current cell. Keys and presses end in
 * MoveCurrent, which asks OnSelectCell, sets the current cell and the anchor, and scrolls the cell
 * into view. Selection() is derived from that pair unless a right press is holding an older block.
 * Layout changes go through updateScrollBars, which clamps the first scrolled row and column,
 * refreshes the last shown ones and moves the editor. The position lookups rely on those shown
 * limits, so a change of sizes, counts or scroll position has to run it before asking where a cell
 * is.
 */
#include "controls/StringGrid.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {
// How close to a border (in pixels) a press in the fixed area grabs it.
constexpr int kSizingTolerance = 2;
// The inset of the text from the cell's left and top edges; widthToShow counts it twice, so a text
// 40 pixels wide asks for a column of 44.
constexpr int kTextMargin = 2;
// Rows scrolled for one notch of the wheel.
constexpr int kWheelRows = 3;
} // namespace

// The size arrays and the cell store are filled to the default counts before updateScrollBars
// runs, since that walks the heights and widths up to those counts.
TStringGrid::TStringGrid(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    m_colWidths.fill(m_defaultColWidth, m_colCount);
    m_rowHeights.fill(m_defaultRowHeight, m_rowCount);
    m_cells.resize(m_colCount * m_rowCount);
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive with no button held too, so that the cursor can change over a border that
    // can be dragged.
    viewport()->setMouseTracking(true);
    // paintEvent fills the whole viewport with the base colour itself.
    viewport()->setAutoFillBackground(false);
    m_editor = new QLineEdit(viewport());
    m_editor->setFrame(false);
    m_editor->hide();
    // The filter lets the grid see each key press before the line edit does; see editorKey.
    m_editor->installEventFilter(this);
    // Each edit goes straight into the cell, so closing the editor has nothing left to store and
    // giving up an edit means writing m_editorOriginal back. QLineEdit does not emit textEdited
    // for setText, so refreshing the editor from code does not come back through here.
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int i = index(m_current.x(), m_current.y());
        if (inGrid(m_current.x(), m_current.y()) && m_cells.at(i) != text) {
            m_cells.set(i, text);
            invalidate();
        }
    });
    updateScrollBars();
}

TStringGrid::~TStringGrid() = default;

// Fixed cells count as inside; callers that want data cells alone compare with the fixed counts
// themselves.
bool TStringGrid::inGrid(int col, int row) const
{
    return col >= 0 && row >= 0 && col < m_colCount && row < m_rowCount;
}

// ---- size and layout ----

void TStringGrid::setColCount(int value)
{
    // A grid keeps at least one column, which the clamps to m_colCount - 1 elsewhere depend on.
    value = std::max(1, value);
    if (value == m_colCount)
        return;
    // A new column count shifts the place of every cell after the first row, so the store is
    // rearranged with both the old and the new count, and m_colCount must still hold the old one
    // here.
    m_cells.reshape(m_rowCount, m_colCount, value);
    m_colWidths.resize(value);
    // Runs for added columns alone; when the grid shrinks, the surplus widths were already cut by
    // the resize.
    for (int c = m_colCount; c < value; ++c)
        m_colWidths[c] = m_defaultColWidth;
    m_colCount = value;
    // At least one column stays outside the fixed ones: with 3 fixed columns, a cut to 2 columns
    // leaves 1 fixed.
    if (m_fixedCols >= m_colCount)
        m_fixedCols = m_colCount - 1;
    clampCurrent();
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setRowCount(int value)
{
    value = std::max(1, value);
    if (value == m_rowCount)
        return;
    // Rows lie one after another, so a new row count adds or drops cells at the end and the rest
    // keep their places. The product is taken in qsizetype because rows times columns can exceed
    // an int.
    m_cells.resize(qsizetype(value) * m_colCount);
    m_rowHeights.resize(value);
    if (value > m_rowCount)
        std::fill(m_rowHeights.begin() + m_rowCount, m_rowHeights.end(), m_defaultRowHeight);
    m_rowCount = value;
    if (m_fixedRows >= m_rowCount)
        m_fixedRows = m_rowCount - 1;
    clampCurrent();
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setFixedCols(int value)
{
    // The upper limit leaves one column that scrolls; a larger value is cut rather than refused.
    m_fixedCols = std::clamp(value, 0, m_colCount - 1);
    hideEditor();
    m_leftCol = m_fixedCols;
    // Both the current cell and the anchor go to the first scrolled column, which drops any range;
    // the row stays. The editor is closed beforehand, while m_current still names the cell it
    // belongs to.
    setCurrentDirect(QPoint(m_fixedCols, m_current.y()), QPoint(m_fixedCols, m_current.y()));
    clampCurrent();
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setFixedRows(int value)
{
    m_fixedRows = std::clamp(value, 0, m_rowCount - 1);
    hideEditor();
    m_topRow = m_fixedRows;
    setCurrentDirect(QPoint(m_current.x(), m_fixedRows), QPoint(m_current.x(), m_fixedRows));
    clampCurrent();
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setDefaultColWidth(int value)
{
    // Replaces widths set one by one as well, not just those of columns added later.
    m_defaultColWidth = std::max(0, value);
    m_colWidths.fill(m_defaultColWidth);
    updateScrollBars();
    viewport()->update();
}

void TStringGrid::setDefaultRowHeight(int value)
{
    m_defaultRowHeight = std::max(0, value);
    m_rowHeights.fill(m_defaultRowHeight);
    updateScrollBars();
    viewport()->update();
}

int TStringGrid::ColWidths(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths[col] : 0;
}

void TStringGrid::setColWidths(int col, int width)
{
    if (col < 0 || col >= m_colCount)
        return;
    // Width 0 hides the column, and sizingBorder then does not offer its border for dragging.
    m_colWidths[col] = std::max(0, width);
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

int TStringGrid::RowHeights(int row) const
{
    return row >= 0 && row < m_rowCount ? m_rowHeights[row] : 0;
}

void TStringGrid::setRowHeights(int row, int height)
{
    if (row < 0 || row >= m_rowCount)
        return;
    m_rowHeights[row] = std::max(0, height);
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

// Sets many rows with one pass over the layout, where a setRowHeights call for each would
// recompute the scroll bars every time. The ends are clipped to the grid: -2 to 50 in a grid of 10
// rows sets rows 0 to 9.
void TStringGrid::setRowHeightsRange(int first, int last, int height)
{
    first = std::max(first, 0);
    last = std::min(last, m_rowCount - 1);
    if (first > last)
        return;
    std::fill(m_rowHeights.begin() + first, m_rowHeights.begin() + last + 1, std::max(0, height));
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

// ---- moving rows ----

// The cells live row after row in one array, so a run of whole rows moves as
// one block of strings, shifted in place rather than copied one by one.
void TStringGrid::shiftRowsDown(int row, int count, bool withHeights)
{
    // The row count stays the same: the last `count` rows are pushed out of the grid. A count
    // beyond the rows left from `row` on is cut to them.
    if (row < 0 || count <= 0 || row >= m_rowCount)
        return;
    count = std::min(count, m_rowCount - row);
    const qsizetype block = qsizetype(count) * m_colCount;
    m_cells.shiftTowardsEnd(index(0, row), block);
    if (withHeights) {
        // The ranges overlap, so the copy runs from the end. With 6 rows, row 1 and count 2, the
        // heights of rows 1 to 3 go to rows 3 to 5; rows 1 and 2 keep the heights they had.
        std::move_backward(m_rowHeights.begin() + row, m_rowHeights.end() - count, m_rowHeights.end());
        updateScrollBars();
        placeEditor();
    }
    cellsChanged();
}

// The reverse of shiftRowsDown: the rows below the block at `row` move up over it, and again the
// row count does not change.
void TStringGrid::shiftRowsUp(int row, int count, bool withHeights)
{
    if (row < 0 || count <= 0 || row >= m_rowCount)
        return;
    count = std::min(count, m_rowCount - row);
    const qsizetype block = qsizetype(count) * m_colCount;
    m_cells.shiftTowardsStart(index(0, row), block);
    if (withHeights) {
        // The target starts before the source, so a forward copy is right for the overlap. With 6
        // rows, row 1 and count 2, the heights of rows 3 to 5 go to rows 1 to 3, and rows 4 and 5
        // keep theirs.
        std::move(m_rowHeights.begin() + row + count, m_rowHeights.end(), m_rowHeights.begin() + row);
        updateScrollBars();
        placeEditor();
    }
    cellsChanged();
}

// ---- cells ----

QString TStringGrid::Cells(int col, int row) const
{
    // A position outside the grid reads as an empty text, so callers need no range check of their
    // own.
    return inGrid(col, row) ? m_cells.at(index(col, row)) : QString();
}

void TStringGrid::setCells(int col, int row, const QString& text)
{
    if (!inGrid(col, row))
        return;
    m_cells.set(index(col, row), text);
    // A write under the open editor (a picked value, say) leaves the editor
    // on the new text, and Escape returns to it.
    if (EditorMode() && col == m_current.x() && row == m_current.y() && m_editor->text() != text) {
        // Reached only when the texts differ: setText moves the cursor to the end, which would
        // disturb typing if it ran for an unchanged text.
        m_editor->setText(text);
        m_editorOriginal = text;
    }
    // Repaint only for a cell on screen: filling a large grid stays a plain
    // array fill.
    const bool colShown = col < m_fixedCols || (col >= m_leftCol && col <= m_lastShownCol);
    // m_lastShownRow is inclusive and takes in the row cut off by the lower edge, so a write to a
    // partly shown row is painted too.
    const bool rowShown = row < m_fixedRows || (row >= m_topRow && row <= m_lastShownRow);
    if (colShown && rowShown)
        viewport()->update();
}

// ---- geometry ----

int TStringGrid::colLeft(int col) const
{
    // The column's left edge in the viewport, or -1 for a scrolled column that is not on screen.
    // Fixed columns get their position without a test against the view's edge.
    const int line = GridLineWidth();
    const int limit = viewport()->width();
    int x = 0;
    if (col < m_fixedCols) {
        for (int c = 0; c < col; ++c)
            x += m_colWidths[c] + line;
        return x;
    }
    // Judged by the shown limits first, so a column far to the right costs no walk over the widths
    // before it. The limits must be current, which is updateScrollBars' work.
    if (col < m_leftCol || col > m_lastShownCol)
        return -1;
    for (int c = 0; c < m_fixedCols; ++c)
        x += m_colWidths[c] + line;
    for (int c = m_leftCol; c < col; ++c) {
        x += m_colWidths[c] + line;
        if (x >= limit)
            return -1;
    }
    return x < limit ? x : -1;
}

int TStringGrid::rowTop(int row) const
{
    const int line = GridLineWidth();
    const int limit = viewport()->height();
    int y = 0;
    if (row < m_fixedRows) {
        for (int r = 0; r < row; ++r)
            y += m_rowHeights[r] + line;
        return y;
    }
    if (row < m_topRow || row > m_lastShownRow)
        return -1;
    for (int r = 0; r < m_fixedRows; ++r)
        y += m_rowHeights[r] + line;
    for (int r = m_topRow; r < row; ++r) {
        y += m_rowHeights[r] + line;
        if (y >= limit)
            return -1;
    }
    return y < limit ? y : -1;
}

// The cell's full rectangle even where the view cuts it off, which is what the editor is laid
// over; null when its column or row is off screen.
QRect TStringGrid::unclippedCellRect(int col, int row) const
{
    if (!inGrid(col, row))
        return QRect();
    const int x = colLeft(col);
    const int y = rowTop(row);
    if (x < 0 || y < 0)
        return QRect();
    return QRect(x, y, m_colWidths[col], m_rowHeights[row]);
}

QRect TStringGrid::CellRect(int col, int row) const
{
    const QRect r = unclippedCellRect(col, row);
    if (r.isNull())
        return QRect();
    // Cut at the right and lower edges alone, because scrolling goes by whole columns and rows and
    // no cell is cut at its left or top.
    const int w = std::min(r.width(), viewport()->width() - r.left());
    const int h = std::min(r.height(), viewport()->height() - r.top());
    return QRect(r.left(), r.top(), w, h);
}

namespace {
// The line under `pos` counted from the fixed lines, then from `first` on;
// -1 past the last.
int lineAt(int pos, int fixed, int first, int count, const QVector<int>& sizes, int line)
{
    if (pos < 0)
        return -1;
    // The grid line counts as part of the cell before it. With sizes of 64 and a line of 1,
    // position 64 still belongs to the first column and 65 starts the next. The second loop goes
    // on from the same edge at `first`, skipping the lines scrolled away.
    int edge = 0;
    for (int i = 0; i < fixed; ++i) {
        edge += sizes[i] + line;
        if (pos < edge)
            return i;
    }
    for (int i = first; i < count; ++i) {
        edge += sizes[i] + line;
        if (pos < edge)
            return i;
    }
    return -1;
}
} // namespace

int TStringGrid::colAtX(int x) const
{
    if (x >= viewport()->width())
        return -1;
    return lineAt(x, m_fixedCols, m_leftCol, m_colCount, m_colWidths, GridLineWidth());
}

int TStringGrid::rowAtY(int y) const
{
    if (y >= viewport()->height())
        return -1;
    return lineAt(y, m_fixedRows, m_topRow, m_rowCount, m_rowHeights, GridLineWidth());
}

// Both halves are -1 unless both were hit, so comparing either with a fixed count, which is never
// negative, also rejects a miss.
QPoint TStringGrid::MouseCoord(int x, int y) const
{
    const int col = colAtX(x);
    const int row = rowAtY(y);
    if (col < 0 || row < 0)
        return QPoint(-1, -1);
    return QPoint(col, row);
}

// Counts the scrolled rows that fit whole, their grid line included. With a height of 100, one
// fixed row and heights of 20 plus a line of 1, the edges fall at 21, 42, 63, 84 and 105, so the
// count is 3. It is 0 when not even the top row fits.
int TStringGrid::VisibleRowCount() const
{
    int y = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        y += m_rowHeights[r] + GridLineWidth();
    int n = 0;
    const int limit = viewport()->height();
    for (int r = m_topRow; r < m_rowCount; ++r) {
        y += m_rowHeights[r] + GridLineWidth();
        if (y > limit)
            break;
        ++n;
    }
    return n;
}

int TStringGrid::VisibleColCount() const
{
    int x = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        x += m_colWidths[c] + GridLineWidth();
    int n = 0;
    const int limit = viewport()->width();
    for (int c = m_leftCol; c < m_colCount; ++c) {
        x += m_colWidths[c] + GridLineWidth();
        if (x > limit)
            break;
        ++n;
    }
    return n;
}

// The furthest the grid scrolls: the first row of the longest run at the end that fits whole below
// the fixed rows. With 10 rows of 20 plus a line of 1, one of them fixed, and a height of 100, 79
// pixels are left, rows 9, 8 and 7 take 63, and the answer is 7.
int TStringGrid::maxTopRow() const
{
    int avail = viewport()->height();
    for (int r = 0; r < m_fixedRows; ++r)
        avail -= m_rowHeights[r] + GridLineWidth();
    int r = m_rowCount - 1;
    while (r >= m_fixedRows && avail - (m_rowHeights[r] + GridLineWidth()) >= 0) {
        avail -= m_rowHeights[r] + GridLineWidth();
        --r;
    }
    // When not even the last row fits, r + 1 is the row count, and the clamp makes the last row
    // the top one. When all fit, it is the first scrolled row and there is nothing to scroll.
    return std::clamp(r + 1, m_fixedRows, m_rowCount - 1);
}

int TStringGrid::maxLeftCol() const
{
    int avail = viewport()->width();
    for (int c = 0; c < m_fixedCols; ++c)
        avail -= m_colWidths[c] + GridLineWidth();
    int c = m_colCount - 1;
    while (c >= m_fixedCols && avail - (m_colWidths[c] + GridLineWidth()) >= 0) {
        avail -= m_colWidths[c] + GridLineWidth();
        --c;
    }
    return std::clamp(c + 1, m_fixedCols, m_colCount - 1);
}

// ---- current cell, selection, scrolling ----

// A new anchor alone is a move too: the block the user sees changed.
void TStringGrid::setCurrentDirect(QPoint cell, QPoint anchor)
{
    const bool moved = cell != m_current || anchor != m_anchor;
    // Any move ends a selection held by a right press, so Selection() goes back to the anchor and
    // the current cell. Callers do the scrolling and repainting.
    m_current = cell;
    m_anchor = anchor;
    m_holdsSelection = false;
    if (moved)
        currentCellMoved();
}

void TStringGrid::clampCurrent()
{
    // A frozen data column may hold the current cell; a header column not.
    const int firstCol = std::clamp(firstDataCol(), 0, m_fixedCols);
    auto clampCell = [this, firstCol](QPoint p) {
        return QPoint(
            std::clamp(p.x(), firstCol, m_colCount - 1), std::clamp(p.y(), m_fixedRows, m_rowCount - 1));
    };
    const QPoint current = clampCell(m_current);
    const QPoint anchor = clampCell(m_anchor);
    // Compared before m_current changes: the editor belongs to the old cell and must not stay open
    // over another one.
    if (current != m_current)
        hideEditor();
    // A coarse limit that keeps the indices inside the arrays; updateScrollBars, which the callers
    // run next, tightens it to what fills the view.
    m_topRow = std::clamp(m_topRow, m_fixedRows, m_rowCount - 1);
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, m_colCount - 1);
    if (current == m_current && m_holdsSelection) {
        // A row added or removed elsewhere is no move: the selection a right
        // press kept stays for the popup's next command, within the grid,
        // and so does the range; only its anchor comes back into the grid.
        m_anchor = anchor;
        m_heldSelection.Right = std::min(m_heldSelection.Right, m_colCount - 1);
        m_heldSelection.Bottom = std::min(m_heldSelection.Bottom, m_rowCount - 1);
        // Cutting the right and lower ends can leave nothing of the block, for instance rows 5 to
        // 8 once the grid has 4 rows; the hold then ends.
        m_holdsSelection
            = m_heldSelection.Left <= m_heldSelection.Right && m_heldSelection.Top <= m_heldSelection.Bottom;
        return;
    }
    setCurrentDirect(current, anchor);
}

// The way in for moves by key, mouse and the setters. False means the cell is outside the grid or
// OnSelectCell refused it, and nothing has changed by then. A fixed cell is not refused here, so
// callers limit the range where it matters.
bool TStringGrid::MoveCurrent(int col, int row, bool moveAnchor)
{
    if (!inGrid(col, row))
        return false;
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(col, row, canSelect);
    if (!canSelect)
        return false;
    const QPoint cell(col, row);
    const bool moves = cell != m_current;
    if (moves)
        hideEditor();
    // Without goRangeSelect the anchor follows the cell whatever the caller asked, so the
    // selection stays one cell.
    const QPoint anchor = (moveAnchor || !(m_options & goRangeSelect)) ? cell : m_anchor;
    setCurrentDirect(cell, anchor);
    // A move onto the cell it is on still tells the subclass, which keeps
    // what it derives from the current cell in step with it.
    if (!moves)
        currentCellMoved();
    scrollIntoView(col, row);
    viewport()->update();
    return true;
}

// Shift with an arrow key or a press extends the selection from its anchor in
// edit grids too: the block the user sees is the range the commands use.
bool TStringGrid::extendSelection(int col, int row)
{
    return MoveCurrent(col, row, !(m_options & goRangeSelect));
}

void TStringGrid::setCol(int value)
{
    MoveCurrent(value, m_current.y(), true);
}

void TStringGrid::setRow(int value)
{
    MoveCurrent(m_current.x(), value, true);
}

// Anchor and current cell may lie either way round. An anchor at column 3, row 6 and a current
// cell at column 1, row 2 give columns 1 to 3 and rows 2 to 6.
TGridRect TStringGrid::Selection() const
{
    if (m_holdsSelection)
        return m_heldSelection;
    return TGridRect { std::min(m_anchor.x(), m_current.x()), std::min(m_anchor.y(), m_current.y()),
        std::max(m_anchor.x(), m_current.x()), std::max(m_anchor.y(), m_current.y()) };
}

void TStringGrid::setSelection(const TGridRect& rect)
{
    m_holdsSelection = false;
    // A rectangle reaching outside the grid is not clipped; the selection shrinks to the current
    // cell instead. A valid one makes its right bottom cell current, without asking OnSelectCell
    // and without scrolling.
    if (!inGrid(rect.Left, rect.Top) || !inGrid(rect.Right, rect.Bottom)) {
        m_anchor = m_current;
    } else {
        const QPoint current(rect.Right, rect.Bottom);
        if (current != m_current)
            hideEditor();
        setCurrentDirect(current, QPoint(rect.Left, rect.Top));
    }
    viewport()->update();
}

void TStringGrid::setTopRow(int value)
{
    value = std::clamp(value, m_fixedRows, maxTopRow());
    if (value == m_topRow)
        return;
    m_topRow = value;
    // Comes before placeEditor because it refreshes the last shown row, by which the editor's cell
    // is found or counted as scrolled away.
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

void TStringGrid::setLeftCol(int value)
{
    value = std::clamp(value, m_fixedCols, maxLeftCol());
    if (value == m_leftCol)
        return;
    m_leftCol = value;
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

void TStringGrid::scrollIntoView(int col, int row)
{
    // A fixed row is not scrolled, so it needs no move.
    if (row >= m_fixedRows) {
        if (row < m_topRow)
            setTopRow(row);
        else if (rowTop(row) < 0 || rowTop(row) + m_rowHeights[row] > viewport()->height()) {
            // Smallest top row that shows `row` whole.
            int avail = viewport()->height();
            for (int r = 0; r < m_fixedRows; ++r)
                avail -= m_rowHeights[r] + GridLineWidth();
            int top = row;
            // The wanted row takes its room first, then rows above it are added while they fit.
            // With 79 pixels below the fixed rows and 21 a row, row 9 leaves 58, row 8 leaves 37,
            // row 7 leaves 16, and row 7 becomes the top.
            avail -= m_rowHeights[row] + GridLineWidth();
            while (top - 1 >= m_fixedRows && avail - (m_rowHeights[top - 1] + GridLineWidth()) >= 0) {
                --top;
                avail -= m_rowHeights[top] + GridLineWidth();
            }
            // The row lies too low here, so the view may move down but not back up.
            setTopRow(std::max(top, m_topRow));
        }
    }
    if (col >= m_fixedCols) {
        if (col < m_leftCol)
            setLeftCol(col);
        else if (colLeft(col) < 0 || colLeft(col) + m_colWidths[col] > viewport()->width()) {
            // The same reckoning across the width: the smallest left column that shows `col`
            // whole.
            int avail = viewport()->width();
            for (int c = 0; c < m_fixedCols; ++c)
                avail -= m_colWidths[c] + GridLineWidth();
            int left = col;
            avail -= m_colWidths[col] + GridLineWidth();
            while (left - 1 >= m_fixedCols && avail - (m_colWidths[left - 1] + GridLineWidth()) >= 0) {
                --left;
                avail -= m_colWidths[left] + GridLineWidth();
            }
            setLeftCol(std::max(left, m_leftCol));
        }
    }
}

void TStringGrid::updateScrollBars()
{
    // Setting a bar's range or value calls scrollContentsBy, which would set the top row from a
    // bar only half brought up to date; the flag stops both that and a nested call of this method.
    if (m_syncingScrollBars)
        return;
    m_syncingScrollBars = true;
    const int maxTop = maxTopRow();
    const int maxLeft = maxLeftCol();
    // Clamped before the counting below, which starts from these two values. After rows were
    // removed or the view grew, this pulls the grid back so that no needless blank is left at the
    // end.
    m_topRow = std::clamp(m_topRow, m_fixedRows, maxTop);
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, maxLeft);
    // One past the rows that fit whole, which is the row cut off by the edge. At the very end it
    // can equal the row count, so users of it must check their index as well: top 7 with 3 whole
    // rows in a grid of 10 gives 10.
    m_lastShownRow = m_topRow + VisibleRowCount();
    m_lastShownCol = m_leftCol + VisibleColCount();
    QScrollBar* v = verticalScrollBar();
    v->setRange(m_fixedRows, maxTop);
    v->setPageStep(std::max(1, VisibleRowCount()));
    v->setSingleStep(1);
    v->setValue(m_topRow);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(m_fixedCols, maxLeft);
    h->setPageStep(std::max(1, VisibleColCount()));
    h->setSingleStep(1);
    h->setValue(m_leftCol);
    m_syncingScrollBars = false;
    placeEditor();
}

void TStringGrid::scrollContentsBy(int, int)
{
    if (m_syncingScrollBars)
        return;
    // The bars count in rows and columns, not pixels. The setter for the bar that did not move
    // finds its value unchanged and returns at once.
    setTopRow(verticalScrollBar()->value());
    setLeftCol(horizontalScrollBar()->value());
}

void TStringGrid::setOptions(TGridOptions value)
{
    m_options = value;
    // An open editor must not outlive the right to edit; what was typed is already in the cell.
    if (!(m_options & goEditing))
        hideEditor();
    viewport()->update();
}

void TStringGrid::invalidate()
{
    viewport()->update();
}

// Writes a run of cells in one row from ids, with one repaint at most. `ids` must hold `count`
// entries; the parts of the run outside the grid are skipped.
void TStringGrid::setRowShared(int row, int firstCol, const TextId* ids, int count)
{
    if (row < 0 || row >= m_rowCount)
        return;
    const int from = std::max(firstCol, 0);
    // Summed in 64 bits so that a large count cannot overflow before it is cut. With firstCol -1,
    // count 4 and 5 columns, columns 0 to 2 are written, and column 0 takes ids[1].
    const int to = int(std::min<qint64>(qint64(firstCol) + count, m_colCount));
    if (from >= to)
        return;
    const qsizetype base = index(0, row);
    for (int c = from; c < to; ++c)
        m_cells.setShared(base + c, ids[c - firstCol]);
    if (EditorMode() && row == m_current.y() && m_current.x() >= from && m_current.x() < to) {
        // The cell under the open editor was rewritten: the editor shows the
        // new text, and Escape returns to it.
        const QString& text = m_cells.at(index(m_current.x(), row));
        if (m_editor->text() != text)
            m_editor->setText(text);
        m_editorOriginal = text;
    }
    if (row < m_fixedRows || (row >= m_topRow && row <= m_lastShownRow))
        viewport()->update();
}

// Follows changes made to the store directly, as the row shifts do, which bypass the editor and
// repaint steps of setCells.
void TStringGrid::cellsChanged()
{
    if (EditorMode()) {
        const QString text = Cells(m_current.x(), m_current.y());
        // A command that rewrote the cell under the open editor (a paste, a
        // row insert) leaves the editor on the new text, and Escape returns
        // to it rather than writing the old text over the cell.
        if (m_editor->text() != text) {
            m_editor->setText(text);
            m_editorOriginal = text;
        }
    }
    viewport()->update();
}

// ---- painting ----

void TStringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int width = viewport()->width();
    const int height = viewport()->height();
    painter.fillRect(viewport()->rect(), palette().base());
    const int line = GridLineWidth();

    // Visible columns and rows with their positions: the fixed ones, then
    // the scrolled ones up to the edge of the view.
    QVector<QPair<int, int>> cols;
    // The walk stops once a start passes the view's edge, so the last column may be cut off and
    // the cost depends on what is shown, not on the size of the grid.
    int x = 0;
    for (int c = 0; c < m_fixedCols && x < width; ++c) {
        cols.append({ c, x });
        x += m_colWidths[c] + line;
    }
    for (int c = m_leftCol; c < m_colCount && x < width; ++c) {
        cols.append({ c, x });
        x += m_colWidths[c] + line;
    }
    QVector<QPair<int, int>> rows;
    int y = 0;
    for (int r = 0; r < m_fixedRows && y < height; ++r) {
        rows.append({ r, y });
        y += m_rowHeights[r] + line;
    }
    for (int r = m_topRow; r < m_rowCount && y < height; ++r) {
        rows.append({ r, y });
        y += m_rowHeights[r] + line;
    }
    for (const auto& [row, top] : rows)
        for (const auto& [col, left] : cols)
            drawCell(painter, col, row, QRect(left, top, m_colWidths[col], m_rowHeights[row]));
}

void TStringGrid::drawCellText(QPainter& painter, const QRect& area, const QString& text)
{
    // A copy is changed, not the cell. Each break or tab becomes one space, so the text stays on
    // one line and a CR LF shows as two spaces.
    QString line = text;
    for (QChar& c : line)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    // drawText places the baseline at the given point, so the ascent is added to bring the top of
    // the letters to the top of the area.
    painter.drawText(QPoint(area.left(), area.top() + painter.fontMetrics().ascent()), line);
}

int TStringGrid::widthToShow(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text) + 2 * kTextMargin;
}

void TStringGrid::drawCell(QPainter& painter, int col, int row, const QRect& rect)
{
    const bool fixed = col < m_fixedCols || row < m_fixedRows;
    const TGridRect sel = Selection();
    const bool selected
        = !fixed && col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom;
    const bool current = col == m_current.x() && row == m_current.y();
    // The open editor counts as the grid's own focus, so the current cell does not turn to the
    // highlight colour while it is edited.
    const bool focused = current && (hasFocus() || m_editor->hasFocus());
    TGridDrawState state = 0;
    if (fixed)
        state |= gdFixed;
    if (selected)
        state |= gdSelected;
    if (focused)
        state |= gdFocused;

    if (rect.width() > 0 && rect.height() > 0) {
        // Saved and restored round the cell so that the clip, and whatever OnDrawCell does to the
        // painter, ends with this cell. The grid lines below lie outside the clip and need it
        // gone.
        painter.save();
        painter.setClipRect(rect);
        QColor text = palette().color(QPalette::Text);
        if (fixed) {
            painter.fillRect(rect, palette().button());
            text = palette().color(QPalette::ButtonText);
        } else if (selected && !focused) {
            painter.fillRect(rect, palette().highlight());
            text = palette().color(QPalette::HighlightedText);
        }
        painter.setPen(text);
        const QString& s = m_cells.at(index(col, row));
        if (!s.isEmpty())
            drawCellText(painter, rect.adjusted(kTextMargin, kTextMargin, 0, 0), s);
        // Called after the background and text, so a handler paints over them. A cell of width or
        // height 0 is not offered to it.
        if (OnDrawCell)
            OnDrawCell(painter, col, row, rect, state);
        painter.restore();
    }

    const bool vert = (m_options & (fixed ? goFixedVertLine : goVertLine)) != 0;
    const bool horz = (m_options & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
    painter.setPen(fixed ? palette().color(QPalette::Dark) : palette().color(QPalette::Midlight));
    // One pixel past the cell, in the gap left for the line; QRect::right() would be the cell's
    // own last pixel. A cell at 10 with width 64 has its line at 74.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    if (vert)
        painter.drawLine(right, rect.top(), right, bottom);
    if (horz)
        painter.drawLine(rect.left(), bottom, right, bottom);
}

void TStringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    placeEditor();
}

// ---- keyboard ----

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    // Escape with no edit to give up belongs to the window: a dialog closes.
    const bool windowsEscape = key == Qt::Key_Escape && !EditorMode();
    // The handler gets the key before the grid does and may change it; 0 means it is used up and
    // the grid does nothing more with it.
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    if (key != 0)
        platformKeyDown(key, event->modifiers(), event->text());
    // An ignored Escape travels on to the parent widget. Other keys are accepted even when the
    // grid has no use for them, and so is an Escape that the handler used up.
    event->setAccepted(!windowsEscape || key == 0);
}

void TStringGrid::platformKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    int col = m_current.x();
    int row = m_current.y();
    // A page is the number of rows shown whole, at least 1 so that the page keys still move in a
    // very low view.
    const int page = std::max(1, VisibleRowCount());
    bool move = true;
    switch (key) {
    case Qt::Key_Up: row = std::max(m_fixedRows, row - 1); break;
    case Qt::Key_Down: row = std::min(m_rowCount - 1, row + 1); break;
    // From a frozen cell Left stays: it never jumps right of it.
    case Qt::Key_Left: col = std::max(std::min(col, m_fixedCols), col - 1); break;
    case Qt::Key_Right: col = std::min(m_colCount - 1, col + 1); break;
    case Qt::Key_PageUp: row = std::max(m_fixedRows, row - page); break;
    case Qt::Key_PageDown: row = std::min(m_rowCount - 1, row + page); break;
    case Qt::Key_Home:
        col = m_fixedCols;
        if (ctrl)
            row = m_fixedRows;
        break;
    case Qt::Key_End:
        col = m_colCount - 1;
        if (ctrl)
            row = m_rowCount - 1;
        break;
    default: move = false; break;
    }
    if (move) {
        if (EditorMode())
            hideEditor();
        // The targets are already held to the grid, so a move fails only if OnSelectCell refuses
        // it. At an edge the cell stays the same, yet this still succeeds and clicked() is sent.
        const bool moved = shift ? extendSelection(col, row) : MoveCurrent(col, row, true);
        if (moved)
            emit clicked();
        return;
    }
    switch (key) {
    case Qt::Key_F2:
        if (m_options & goEditing)
            showEditor();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (EditorMode())
            hideEditor();
        else if (m_options & goEditing)
            showEditor();
        return;
    case Qt::Key_Escape:
        if (EditorMode()) {
            // The text is put back while the editor is still open, so setCells brings the editor
            // and the cell back together.
            setCells(m_current.x(), m_current.y(), m_editorOriginal);
            hideEditor();
        }
        return;
    default: break;
    }
    // Only a printable key opens the editor: an X keyboard sends Delete with
    // the DEL character as its text, which must not land in the cell. The
    // character is judged whole, so one outside the basic plane (two UTF-16
    // units) opens the editor like any letter.
    if (text.isEmpty())
        return;
    const char32_t first = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()
        ? QChar::surrogateToUcs4(text.at(0), text.at(1))
        : text.at(0).unicode();
    if ((m_options & goEditing) && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))
        && QChar::isPrint(first) && !EditorMode()) {
        // The typed text replaces the cell's content; with the editor open, further keys go to the
        // line edit instead.
        showEditor(&text);
    }
}

// ---- in-place editor ----

// The editor counts as open once shown, even while the grid itself is not on
// screen yet, so its place and text are kept from the first key on.
bool TStringGrid::EditorMode() const
{
    return !m_editor->isHidden();
}

void TStringGrid::setEditorMode(bool value)
{
    if (value)
        showEditor();
    else
        hideEditor();
}

void TStringGrid::showEditor(const QString* replaceText)
{
    // Fixed cells, frozen data columns among them, are not edited in place.
    if (!(m_options & goEditing) || m_current.x() < m_fixedCols || m_current.y() < m_fixedRows)
        return;
    scrollIntoView(m_current.x(), m_current.y());
    const QRect cell = unclippedCellRect(m_current.x(), m_current.y());
    if (cell.isNull())
        return;
    const bool wasVisible = EditorMode();
    // Noted on opening alone: a second call on an open editor must not take the half-typed text
    // for the one Escape returns to.
    if (!wasVisible)
        m_editorOriginal = Cells(m_current.x(), m_current.y());
    m_editor->setText(Cells(m_current.x(), m_current.y()));
    // Placed before it shows: a hidden editor is never moved, and showing it
    // first would let the user watch it open at the grid's corner.
    m_editor->setGeometry(cell);
    m_editor->show();
    m_editor->setFocus();
    if (replaceText) {
        // The editor takes the text before the cell does. setCells then finds the two equal and
        // leaves m_editorOriginal alone, so Escape still brings back the old content; the other
        // order would overwrite it. The write itself is needed because setText does not emit
        // textEdited.
        m_editor->setText(*replaceText);
        setCells(m_current.x(), m_current.y(), *replaceText);
    } else if (!wasVisible) {
        // Selected whole on a fresh opening, so that typing replaces the text and an arrow key
        // keeps it.
        m_editor->selectAll();
    }
}

void TStringGrid::hideEditor()
{
    if (!m_editor || m_editor->isHidden())
        return;
    // Read before hiding, which takes the focus away from the editor. The grid claims the focus
    // only if the editor had it, so closing it from elsewhere does not pull the focus off another
    // widget.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        setFocus();
    viewport()->update();
}

// The open editor follows its cell through scrolls, size changes and row
// moves; a cell scrolled out of view closes it.
void TStringGrid::placeEditor()
{
    if (!m_editor || m_editor->isHidden())
        return;
    const QRect r = unclippedCellRect(m_current.x(), m_current.y());
    if (r.isNull()) {
        hideEditor();
        return;
    }
    m_editor->setGeometry(r);
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        editorKey(static_cast<QKeyEvent*>(event));
        // editorKey leaves its decision in the event: accepted keys stop here, ignored ones return
        // false and go on to the line edit.
        return event->isAccepted();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Every key reaches the grid's key handler first; movement keys leave the
// editor for the grid, the rest edit the text.
void TStringGrid::editorKey(QKeyEvent* event)
{
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    bool toGrid = false;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: toGrid = true; break;
    // Left leaves the cell only from the very start of the text and with nothing selected; before
    // that it moves the cursor or drops the selection. Right does the same at the end.
    case Qt::Key_Left: toGrid = m_editor->cursorPosition() == 0 && !m_editor->hasSelectedText(); break;
    case Qt::Key_Right:
        toGrid = m_editor->cursorPosition() == m_editor->text().size() && !m_editor->hasSelectedText();
        break;
    default: break;
    }
    if (toGrid) {
        // Movement closes the editor and moves the current cell, Enter closes it, and Escape
        // restores the text first.
        platformKeyDown(key, event->modifiers(), event->text());
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- mouse ----

int TStringGrid::sizingBorder(int x, int y, GridState& state) const
{
    // Finds the border under the mouse for dragging: columns are caught within the fixed rows,
    // rows within the fixed columns. The result is the line whose far border was hit, with `state`
    // saying which kind, or -1 and Normal. Where both match, the column wins.
    state = GridState::Normal;
    int fixedHeight = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        fixedHeight += m_rowHeights[r] + GridLineWidth();
    int fixedWidth = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        fixedWidth += m_colWidths[c] + GridLineWidth();
    // Only lines on screen can be grabbed; they are tried from the last one
    // back to the first.
    auto shownDown = [](const GridLines& lines, int count, auto&& f) {
        // Going backwards gives a narrow line its chance. With a line of 1, a column at 0 of width
        // 64 and one at 65 of width 2 have borders at 64 and 67; position 66 is near both, and the
        // second, narrow one is taken.
        for (int i = std::min(lines.last, count - 1); i >= std::max(lines.first, lines.fixed); --i)
            if (f(i))
                return i;
        for (int i = std::min(lines.fixed, count) - 1; i >= 0; --i)
            if (f(i))
                return i;
        return -1;
    };
    if ((m_options & goColSizing) && y < fixedHeight) {
        const int col = shownDown(shownCols(), m_colCount, [&](int c) {
            const int left = colLeft(c);
            // A column of width 0 is hidden on purpose and is not offered.
            return left >= 0 && m_colWidths[c] != 0
                && std::abs(x - (left + m_colWidths[c])) <= kSizingTolerance;
        });
        if (col >= 0) {
            state = GridState::ColSizing;
            return col;
        }
    }
    if ((m_options & goRowSizing) && x < fixedWidth) {
        const int row = shownDown(shownRows(), m_rowCount, [&](int r) {
            const int top = rowTop(r);
            return top >= 0 && m_rowHeights[r] != 0
                && std::abs(y - (top + m_rowHeights[r])) <= kSizingTolerance;
        });
        if (row >= 0) {
            state = GridState::RowSizing;
            return row;
        }
    }
    return -1;
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    setFocus();
    // Set again below only for a press on a data cell; the release sends clicked() by it.
    m_pressCell = QPoint(-1, -1);
    if (event->button() == Qt::LeftButton) {
        GridState sizing;
        const int border = sizingBorder(pos.x(), pos.y(), sizing);
        if (border >= 0) {
            m_state = sizing;
            m_sizingIndex = border;
            // The near edge of the dragged line. The drag takes the new size from it, not from
            // where the mouse went down.
            m_sizingOrigin = sizing == GridState::ColSizing ? colLeft(border) : rowTop(border);
        } else {
            const QPoint cell = MouseCoord(pos.x(), pos.y());
            // A miss, (-1, -1), fails here too. A left press on a fixed cell changes neither the
            // current cell nor the selection, but OnMouseDown still hears of it.
            if (cell.x() >= m_fixedCols && cell.y() >= m_fixedRows) {
                m_pressCell = cell;
                if (m_options & goEditing) {
                    // An editable grid opens the editor on a press on the
                    // current cell and selects no range of its own.
                    if (cell == m_current)
                        showEditor();
                    else
                        MoveCurrent(cell.x(), cell.y(), true);
                } else {
                    m_state = GridState::Selecting;
                    if (event->modifiers() & Qt::ShiftModifier)
                        extendSelection(cell.x(), cell.y());
                    else
                        MoveCurrent(cell.x(), cell.y(), true);
                }
            }
        }
    } else if (event->button() == Qt::RightButton) {
        rightPress(pos);
    }
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

// The popup's commands act on the current row and cell, so the row pressed
// becomes current wherever on it the press lands, and the grid notes what was
// hit for the popup to offer its commands by.
void TStringGrid::rightPress(const QPoint& pos)
{
    // Stays so for a press on a fixed row, below the last row, or one refused by OnSelectCell.
    m_rightPress = PressTarget::nothing;
    const int row = rowAtY(pos.y());
    if (row < m_fixedRows)
        return;
    const int firstCol = std::clamp(firstDataCol(), 0, m_fixedCols);
    const int hitCol = colAtX(pos.x());
    const bool onCell = hitCol >= firstCol;
    // A press beside the data columns takes the row alone and keeps the current column, moved out
    // of any header column.
    const int col = onCell ? hitCol : std::max(m_current.x(), firstCol);
    const TGridRect sel = Selection();
    const bool inside = col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom;
    const bool oneCell = sel.Left == sel.Right && sel.Top == sel.Bottom;
    // Inside a block the anchor stays too: Shift with an arrow or a press
    // then stretches the block the user sees from its own anchor.
    const bool keeps = inside && !oneCell;
    if (!MoveCurrent(col, row, !keeps))
        return;
    m_rightPress = onCell ? PressTarget::cell : PressTarget::row;
    if (!keeps)
        return;
    // Stored after the move, because setCurrentDirect ends any hold. With columns 1 to 3 and rows
    // 2 to 6 selected, a press at column 2, row 4 makes that cell current while Selection() still
    // gives the whole block.
    m_heldSelection = sel;
    m_holdsSelection = true;
    viewport()->update();
}

// A menu opened without the mouse has no right press before it, so the target left from an earlier
// one is replaced by the current cell.
void TStringGrid::noteContextMenu(QEvent* event)
{
    if (event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse)
        m_rightPress = PressTarget::cell;
}

bool TStringGrid::event(QEvent* event)
{
    noteContextMenu(event);
    return QAbstractScrollArea::event(event);
}

// Events of the viewport do not pass through event() above, so the context menu is noted in both
// places.
bool TStringGrid::viewportEvent(QEvent* event)
{
    noteContextMenu(event);
    return QAbstractScrollArea::viewportEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_state == GridState::ColSizing) {
        // Held to at least 1: a drag to width 0 would hide the column, and its border could not be
        // grabbed again. With the origin at 65, x 145 gives 80 and x 40 gives 1.
        setColWidths(m_sizingIndex, std::max(1, pos.x() - m_sizingOrigin));
    } else if (m_state == GridState::RowSizing) {
        setRowHeights(m_sizingIndex, std::max(1, pos.y() - m_sizingOrigin));
    } else if (m_state == GridState::Selecting && (event->buttons() & Qt::LeftButton)) {
        const QPoint cell = MouseCoord(pos.x(), pos.y());
        // Repeated moves within one cell are dropped, so OnSelectCell is not asked again for each
        // pixel. Outside the cells the selection stays as it was.
        if (cell.x() >= m_fixedCols && cell.y() >= m_fixedRows && cell != m_current)
            extendSelection(cell.x(), cell.y());
    } else {
        GridState hover;
        sizingBorder(pos.x(), pos.y(), hover);
        viewport()->setCursor(hover == GridState::ColSizing ? Qt::SplitHCursor
                : hover == GridState::RowSizing             ? Qt::SplitVCursor
                                                            : Qt::ArrowCursor);
    }
    if (OnMouseMove)
        OnMouseMove(event->modifiers(), pos.x(), pos.y());
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const bool clickedCell = event->button() == Qt::LeftButton && m_pressCell.x() >= 0;
    if (event->button() == Qt::LeftButton) {
        // Reset before clicked() is sent, so a slot finds the press finished. clicked() depends on
        // where the press began, not on where the button is let go.
        m_state = GridState::Normal;
        m_pressCell = QPoint(-1, -1);
    }
    if (clickedCell)
        emit clicked();
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives as this event alone, so it is run as a press too.
    // In an editable grid the first press makes the cell current and this one opens its editor.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void TStringGrid::wheelEvent(QWheelEvent* event)
{
    // A wheel notch is 120 units, positive when turned away from the user. A delta of 240 is 2
    // steps and moves the top row up by 6; setTopRow stops it at the ends.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setTopRow(m_topRow - steps * kWheelRows);
    // Taken even at the ends of the grid, so that a scrolling parent does not start to move
    // instead.
    event->accept();
}
