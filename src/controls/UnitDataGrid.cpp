#include "controls/UnitDataGrid.h"

#include "controls/GridClipboard.h"
#include "service/UnitFunction.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <pugixml.hpp>

namespace {
const QColor kHighlight(221, 244, 255);
const QColor kCurrentFrame(0, 90, 190);
constexpr int kCurrentFrameWidth = 2;
const QString kChecked = QStringLiteral("Y");
const QString kUnchecked = QStringLiteral("N");
// A press becomes a drag once the pointer is this far away on either axis.
constexpr int kDragThreshold = 5;

// Counts the callers that own the mouse range while they run.
class RangeOwner {
public:
    explicit RangeOwner(int& owners, bool owns = true)
        : m_owners(owners)
        , m_owns(owns)
    {
        m_owners += m_owns;
    }
    ~RangeOwner() { m_owners -= m_owns; }

private:
    int& m_owners;
    bool m_owns;
};

void setClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}
} // namespace

TJStringDataGrid::TJStringDataGrid(QWidget* AOwner)
    : TStringGrid(AOwner)
{
    FEditing = false;
    canRowSelect = true;
    setOptions(Options() | goRowSizing | goColSizing);
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { gridKeyDown(key, shift); };
    OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state) {
        gridDrawCell(painter, col, row, rect, state);
    };
    OnSelectCell = [this](int col, int row, bool& canSelect) { gridSelectCell(col, row, canSelect); };
    initCheck();
}

void TJStringDataGrid::setEditing(bool value)
{
    FEditing = value;
    if (!value) {
        // A grid that leaves edit mode (a layout that only shows) presses
        // and drags as every grid without it: the range follows the block.
        OnMouseDown = nullptr;
        OnMouseMove = nullptr;
        OnMouseUp = nullptr;
        return;
    }
    setOptions(Options() | goEditing);
    // The range the commands use starts on the current cell the user sees,
    // not on the hidden id column's caption.
    CurrentCol1 = CurrentCol2 = Col();
    CurrentRow1 = CurrentRow2 = Row();
    OnMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        gridMouseDown(button, shift, x, y);
    };
    OnMouseMove = [this](Qt::KeyboardModifiers shift, int x, int y) { gridMouseMove(shift, x, y); };
    OnMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        gridMouseUp(button, shift, x, y);
    };
}

void TJStringDataGrid::setCheckedCell(const QString& value)
{
    FCheckedCell = value;
    syncEditingToColumn();
    viewport()->update();
}

// A check-box cell never gets a text editor, however the current cell got
// there (the selection and the column list change it without asking).
void TJStringDataGrid::syncEditingToColumn()
{
    if (isCheckedCol(Col()))
        setOptions(Options() & ~goEditing);
    else if (FEditing)
        setOptions(Options() | goEditing);
}

bool TJStringDataGrid::isCheckedCol(int col) const
{
    const QString number = QString::number(col);
    const QStringList items = FCheckedCell.split(QLatin1Char(','));
    return std::any_of(
        items.begin(), items.end(), [&number](const QString& item) { return Trim(item) == number; });
}

// The style's own empty and ticked check boxes stand in for the system's
// check-box bitmap tiles.
void TJStringDataGrid::initCheck()
{
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    auto render = [this, w, h](QStyle::State state) {
        QPixmap pixmap(w, h);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = QRect(0, 0, w, h);
        option.state = QStyle::State_Enabled | state;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
        return pixmap;
    };
    FNoCheck = render(QStyle::State_Off);
    FCheck = render(QStyle::State_On);
}

void TJStringDataGrid::setRowColCount(int Row, int Col)
{
    // A header row and a data row, a fixed column and a data column at least.
    setRowCount(std::max(2, Row));
    setColCount(std::max(2, Col));
    setFixedRows(1);
    setFixedCols(1);
    setDefaultRowHeight(21);
}

// ---- cell store commands ----

void TJStringDataGrid::emptyRow(int row)
{
    for (int c = 0; c < ColCount(); ++c)
        cellRef(c, row).clear();
}

void TJStringDataGrid::ClearData()
{
    for (int r = 1; r < RowCount(); ++r)
        emptyRow(r);
    cellsChanged();
}

void TJStringDataGrid::insertRow()
{
    if (Row() < FixedRows())
        return;
    setRowCount(RowCount() + 1);
    shiftRowsDown(Row(), 1);
}

void TJStringDataGrid::insertCol()
{
    setColCount(ColCount() + 1);
    const int col = Col();
    // The new last cell of each row, empty, moves to the current column.
    for (int r = 0; r < RowCount(); ++r)
        rotateRowCells(r, col, ColCount() - 1, ColCount());
    cellsChanged();
}

void TJStringDataGrid::addRow()
{
    setRowCount(RowCount() + 1);
    setRow(RowCount() - 1);
    setFocus();
}

void TJStringDataGrid::addCol()
{
    setColCount(ColCount() + 1);
}

bool TJStringDataGrid::mouseRange(int& left, int& top, int& right, int& bottom) const
{
    if (CurrentCol1 < 0 || CurrentCol2 < 0 || CurrentRow1 < 0 || CurrentRow2 < 0)
        return false;
    left = std::min(CurrentCol1, CurrentCol2);
    right = std::max(CurrentCol1, CurrentCol2);
    top = std::min(CurrentRow1, CurrentRow2);
    bottom = std::max(CurrentRow1, CurrentRow2);
    return true;
}

bool TJStringDataGrid::dataRange(int& left, int& top, int& right, int& bottom) const
{
    if (!mouseRange(left, top, right, bottom))
        return false;
    return clipToData(left, top, right, bottom);
}

void TJStringDataGrid::setFixedColsHoldData(bool value)
{
    m_fixedColsHoldData = value;
    // The current cell leaves a column that now holds labels.
    if (Col() < firstDataCol())
        setCol(firstDataCol());
}

int TJStringDataGrid::firstTargetCol() const
{
    // The hidden id column is never a target; columns frozen to stay in view
    // hold data like any other.
    return std::min(FixedCols(), 1);
}

bool TJStringDataGrid::targetRange(int& left, int& top, int& right, int& bottom) const
{
    if (!mouseRange(left, top, right, bottom))
        return false;
    left = std::max(left, firstTargetCol());
    top = std::max(top, FixedRows());
    return left <= right && top <= bottom;
}

bool TJStringDataGrid::clipToData(int& left, int& top, int& right, int& bottom) const
{
    left = std::max(left, firstTargetCol());
    top = std::max(top, FixedRows());
    right = std::min(right, ColCount() - 1);
    bottom = std::min(bottom, RowCount() - 1);
    return left <= right && top <= bottom;
}

void TJStringDataGrid::deleteRow()
{
    int first = 0;
    int last = 0;
    const TGridRect sel = Selection();
    if (sel.Top == sel.Bottom) {
        first = last = sel.Top;
    } else {
        int left, right;
        if (!mouseRange(left, first, right, last))
            return;
    }
    // The header rows are never deleted.
    first = std::max(first, FixedRows());
    last = std::min(last, RowCount() - 1);
    const int n = last - first + 1;
    if (n <= 0)
        return;
    shiftRowsUp(first, n);
    // One (emptied) data row stays when every data row went.
    setRowCount(std::max(RowCount() - n, FixedRows() + 1));
    cellsChanged();
}

void TJStringDataGrid::deleteCol()
{
    int first, top, last, bottom;
    if (!mouseRange(first, top, last, bottom))
        return;
    // The fixed id columns are never deleted.
    first = std::max(first, FixedCols());
    last = std::min(last, ColCount() - 1);
    const int n = last - first + 1;
    if (n <= 0)
        return;
    for (int r = 0; r < RowCount(); ++r) {
        rotateRowCells(r, first, first + n, ColCount());
        for (int c = ColCount() - n; c < ColCount(); ++c)
            cellRef(c, r).clear();
    }
    setColCount(std::max(ColCount() - n, FixedCols() + 1));
    cellsChanged();
}

void TJStringDataGrid::moveUp()
{
    // The first data row has no data row above it: the header rows stay.
    const int row = Row();
    if (row <= FixedRows())
        return;
    for (int c = 0; c < ColCount(); ++c)
        swapCells(c, row, c, row - 1);
    cellsChanged();
    setRow(row - 1);
    setFocus();
}

void TJStringDataGrid::moveDown()
{
    const int row = Row();
    if (row < FixedRows() || row >= RowCount() - 1)
        return;
    for (int c = 0; c < ColCount(); ++c)
        swapCells(c, row, c, row + 1);
    cellsChanged();
    setRow(row + 1);
    setFocus();
}

void TJStringDataGrid::setCheckColumn(int col, const QString& value)
{
    for (int r = std::max(1, FixedRows()); r < RowCount(); ++r)
        cellRef(col, r) = value;
    cellsChanged();
}

void TJStringDataGrid::reverseCheckColumn(int col)
{
    for (int r = std::max(1, FixedRows()); r < RowCount(); ++r) {
        CellRef cell = cellRef(col, r);
        cell = cell.text() == kChecked ? kUnchecked : kChecked;
    }
    cellsChanged();
}

void TJStringDataGrid::colChecked()
{
    if (isCheckedCol(Col()))
        setCheckColumn(Col(), kChecked);
}

void TJStringDataGrid::colNoChecked()
{
    if (isCheckedCol(Col()))
        setCheckColumn(Col(), kUnchecked);
}

void TJStringDataGrid::colReverseChecked()
{
    if (isCheckedCol(Col()))
        reverseCheckColumn(Col());
}

void TJStringDataGrid::allChecked()
{
    for (int c = 0; c < ColCount(); ++c)
        if (isCheckedCol(c))
            setCheckColumn(c, kChecked);
}

void TJStringDataGrid::allNoChecked()
{
    for (int c = 0; c < ColCount(); ++c)
        if (isCheckedCol(c))
            setCheckColumn(c, kUnchecked);
}

void TJStringDataGrid::selectAll()
{
    // With a cell being edited, "all" is the text being edited, as Ctrl+A in
    // the editor has it: the current cell stays and typing replaces the text.
    if (EditorMode()) {
        InplaceEditor()->selectAll();
        InplaceEditor()->setFocus();
        return;
    }
    RangeOwner owner(m_rangeOwners);
    // Every data cell: the header rows and the hidden id column are no target
    // of the commands that use the range; frozen columns are.
    CurrentCol1 = 1;
    CurrentRow1 = FixedRows();
    CurrentCol2 = ColCount() - 1;
    CurrentRow2 = RowCount() - 1;
    CurrentRect = TGridRect { CurrentCol1, CurrentRow1, CurrentCol2, CurrentRow2 };
    setSelection(CurrentRect);
}

void TJStringDataGrid::selectFree()
{
    RangeOwner owner(m_rangeOwners);
    CurrentCol1 = CurrentRow1 = CurrentCol2 = CurrentRow2 = -1;
    CurrentRect = TGridRect { -1, -1, -1, -1 };
    setSelection(CurrentRect);
}

void TJStringDataGrid::RowSelect(int, int iRow)
{
    m_highlightRow = iRow;
    viewport()->update();
}

void TJStringDataGrid::changeColWidth()
{
    // Every row takes the cells and the height of its neighbour.
    if (FixedRows() > 0) {
        setFixedRows(0);
        shiftRowsUp(0, 1, true);
        setRowCount(RowCount() - 1);
    } else {
        setRowCount(RowCount() + 1);
        setFixedRows(1);
        shiftRowsDown(0, 1, true);
        setRowHeights(0, 5);
    }
}

void TJStringDataGrid::loadXmlDataTable(const pugi::xml_node& node)
{
    setFrameShape(QFrame::NoFrame);
    setFixedRows(0);
    setFixedCols(0);
    // Missing elements read as empty cells; a missing or non-numeric size
    // leaves the row or column as it is.
    auto sizeOf = [](const pugi::xml_node& element, const char* name, int& value) {
        bool ok = false;
        const int parsed = QString::fromUtf8(element.attribute(name).value()).trimmed().toInt(&ok);
        if (ok)
            value = parsed;
        return ok;
    };
    pugi::xml_node rowElement = node.first_child();
    while (rowElement && rowElement.type() != pugi::node_element)
        rowElement = rowElement.next_sibling();
    for (int r = 0; r < RowCount(); ++r) {
        pugi::xml_node cellElement = rowElement ? rowElement.first_child() : pugi::xml_node();
        while (cellElement && cellElement.type() != pugi::node_element)
            cellElement = cellElement.next_sibling();
        int height = 0;
        if (rowElement && sizeOf(rowElement, "height", height))
            setRowHeights(r, height);
        for (int c = 0; c < ColCount(); ++c) {
            cellRef(c, r) = cellElement ? QString::fromUtf8(cellElement.text().get()) : QString();
            if (r == 0 && cellElement) {
                int width = 0;
                if (sizeOf(cellElement, "width", width))
                    setColWidths(c, width);
            }
            if (cellElement)
                cellElement = cellElement.next_sibling();
            while (cellElement && cellElement.type() != pugi::node_element)
                cellElement = cellElement.next_sibling();
        }
        if (rowElement)
            rowElement = rowElement.next_sibling();
        while (rowElement && rowElement.type() != pugi::node_element)
            rowElement = rowElement.next_sibling();
    }
    cellsChanged();
}

// ---- clipboard and range operations ----

void TJStringDataGrid::copyCellEditing()
{
    GridClipboard::CellRange range;
    if (!targetRange(range.left, range.top, range.right, range.bottom))
        return;
    setClipboardText(GridClipboard::tabLinesEditing(range, [this](int c, int r) { return Cells(c, r); }));
}

void TJStringDataGrid::copyCellReadOnly()
{
    const TGridRect sel = Selection();
    const GridClipboard::CellRange range { sel.Left, sel.Top, sel.Right, sel.Bottom };
    setClipboardText(GridClipboard::tabLinesReadOnly(range, [this](int c, int r) { return Cells(c, r); }));
}

void TJStringDataGrid::copyCellAsJsonEditing()
{
    GridClipboard::CellRange range;
    if (!targetRange(range.left, range.top, range.right, range.bottom))
        return;
    setClipboardText(GridClipboard::jsonPairLines(range, [this](int c, int r) { return Cells(c, r); }));
}

void TJStringDataGrid::copyCellAsJsonReadOnly()
{
    const TGridRect sel = Selection();
    const GridClipboard::CellRange range { sel.Left, sel.Top, sel.Right, sel.Bottom };
    setClipboardText(GridClipboard::jsonPairLines(range, [this](int c, int r) { return Cells(c, r); }));
}

void TJStringDataGrid::cutCell()
{
    copyCellEditing();
    deleteCellContent();
}

void TJStringDataGrid::deleteCellContent()
{
    // Only data cells: the captions, the field codes of a second header row
    // and the hidden ids stay; cells past the grid's end are skipped.
    int left, top, right, bottom;
    if (!dataRange(left, top, right, bottom))
        return;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            cellRef(c, r).clear();
    cellsChanged();
}

void TJStringDataGrid::refuseChanges()
{
    setEditorMode(false);
    setEditing(false);
    setOptions(Options() & ~TGridOptions(goEditing));
    refuseChangesWhile([] { return true; });
}

void TJStringDataGrid::refuseChangesWhile(std::function<bool()> refused)
{
    m_changesRefused = std::move(refused);
}

void TJStringDataGrid::pasteCell()
{
    // Only plain text pastes: a clipboard holding files or pictures alone
    // would otherwise give their addresses as text.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QStringLiteral("text/plain")))
        return;
    // From the current cell on, a frozen one included; never into the hidden
    // id column, a label column or a header row.
    const int col = Col();
    const int row = Row();
    if (col < firstDataCol() || row < FixedRows())
        return;
    const QList<QStringList> lines = GridClipboard::pasteLines(data->text());
    if (RowCount() < row + lines.size())
        setRowCount(row + static_cast<int>(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        for (int j = 0; j < lines[i].size() && col + j < ColCount(); ++j)
            cellRef(col + j, row + i) = lines[i][j];
    cellsChanged();
}

bool TJStringDataGrid::clipboardHoldsCellBlock()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QStringLiteral("text/plain")))
        return false;
    const QString text = data->text();
    return std::any_of(text.begin(), text.end(),
        [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'); });
}

void TJStringDataGrid::deleteCell()
{
    int left, top, right, bottom;
    const TGridRect sel = Selection();
    if (sel.Top == sel.Bottom) {
        top = bottom = sel.Top;
        left = sel.Left;
        right = sel.Right;
    } else if (!mouseRange(left, top, right, bottom)) {
        return;
    }
    if (!clipToData(left, top, right, bottom))
        return;
    const int n = bottom - top + 1;
    for (int c = left; c <= right; ++c) {
        // Moved, not copied: the rows left behind are emptied below.
        for (int r = top; r + n < RowCount(); ++r)
            cellRef(c, r) = std::move(cellRef(c, r + n));
        for (int r = RowCount() - n; r < RowCount(); ++r)
            cellRef(c, r).clear();
    }
    cellsChanged();
}

// ---- event handlers ----

void TJStringDataGrid::gridSelectCell(int ACol, int ARow, bool&)
{
    // A check-box cell never gets a text editor.
    if (isCheckedCol(ACol))
        setOptions(Options() & ~goEditing);
    else if (FEditing)
        setOptions(Options() | goEditing);
    if (!FEditing)
        RowSelect(ACol, ARow);
}

void TJStringDataGrid::gridDrawCell(
    QPainter& painter, int ACol, int ARow, const QRect& Rect, TGridDrawState State)
{
    const int right = Rect.left() + Rect.width();
    const int bottom = Rect.top() + Rect.height();
    const bool current = ACol == Col() && ARow == Row();
    // The current cell has the colour of its highlighted row, so an edit
    // grid frames it: that is where typing lands. Its text then starts
    // inside the frame.
    const bool framed = FEditing && current && ACol >= FixedCols() && ARow >= FixedRows();
    const int inset = framed ? kCurrentFrameWidth : 0;
    auto highlight = [&] {
        painter.fillRect(Rect, kHighlight);
        painter.setPen(Qt::black);
        drawCellText(painter, Rect.adjusted(inset, inset, 0, 0), Cells(ACol, ARow));
    };
    if (isCheckedCol(ACol)) {
        if (ARow >= FixedRows()) {
            painter.fillRect(Rect, palette().base());
            const QPixmap& picture = Cells(ACol, ARow) == kChecked ? FCheck : FNoCheck;
            painter.drawPixmap((Rect.left() + right - picture.width()) / 2,
                (Rect.top() + bottom - picture.height()) / 2, picture);
        }
    } else if (current && ARow > 0) {
        highlight();
    } else if (ARow == m_highlightRow && ARow >= 1 && !(State & gdSelected)) {
        highlight();
    }
    if (framed) {
        const int w = kCurrentFrameWidth;
        painter.fillRect(QRect(Rect.left(), Rect.top(), Rect.width(), w), kCurrentFrame);
        painter.fillRect(QRect(Rect.left(), bottom - w, Rect.width(), w), kCurrentFrame);
        painter.fillRect(QRect(Rect.left(), Rect.top(), w, Rect.height()), kCurrentFrame);
        painter.fillRect(QRect(right - w, Rect.top(), w, Rect.height()), kCurrentFrame);
    }
}

void TJStringDataGrid::gridKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift & Qt::ControlModifier;
    if ((Key == Qt::Key_Delete || (ctrl && (Key == Qt::Key_X || Key == Qt::Key_V))) && changesRefused()) {
        Key = 0;
        return;
    }
    if (EditorMode()) {
        // The open editor keeps its own text keys, Ctrl+A among them: it
        // selects the text being edited, so what is typed next stays in this
        // cell. But a block of cells on the clipboard lands in rows and
        // columns as the grid's paste puts it, not as one line in the cell.
        if (ctrl && Key == Qt::Key_V && clipboardHoldsCellBlock()) {
            pasteCell();
            Key = 0;
        }
        return;
    }
    if (ctrl && Key == Qt::Key_A)
        selectAll();
    else if (ctrl && Key == Qt::Key_X)
        cutCell();
    else if (ctrl && Key == Qt::Key_C) {
        if (FEditing)
            copyCellEditing();
        else
            copyCellReadOnly();
    } else if (ctrl && Key == Qt::Key_V)
        pasteCell();
    else if (Key == Qt::Key_Delete)
        deleteCellContent();
}

void TJStringDataGrid::giveRangeToSelection()
{
    // A drag over the header rows or the id and frozen columns ends on the
    // nearest data cell.
    CurrentRow1 = std::max(CurrentRow1, FixedRows());
    CurrentRow2 = std::max(CurrentRow2, FixedRows());
    CurrentCol1 = std::max(CurrentCol1, FixedCols());
    CurrentCol2 = std::max(CurrentCol2, FixedCols());
    CurrentRect = TGridRect { CurrentCol1, CurrentRow1, CurrentCol2, CurrentRow2 };
    setSelection(CurrentRect);
}

void TJStringDataGrid::gridMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (Button != Qt::LeftButton)
        return;
    // Only a press on the current data cell toggles it: a press on the header
    // (sorting, resizing) leaves the current cell's value alone. The cell is
    // the one under the press before the grid scrolled a cell shown in part
    // into view.
    const QPoint pressed = m_pressedCell.x() >= 0 ? m_pressedCell : MouseCoord(X, Y);
    if (pressed == QPoint(Col(), Row()) && Col() >= FixedCols() && Row() >= FixedRows() && isCheckedCol(Col())
        && !changesRefused()) {
        const QString text = Cells(Col(), Row());
        setCells(Col(), Row(), text == kChecked ? kUnchecked : kChecked);
    }
    if (Shift & Qt::ShiftModifier) {
        CurrentCol2 = Col();
        CurrentRow2 = Row();
        giveRangeToSelection();
        return;
    }
    mouseDownState = true;
    xStartMove = X;
    yStartMove = Y;
    CurrentCol1 = Col();
    CurrentRow1 = Row();
    if (canRowSelect)
        RowSelect(CurrentCol1, CurrentRow1);
}

void TJStringDataGrid::gridMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (mouseDownState && !startDragMove
        && (std::abs(X - xStartMove) >= kDragThreshold || std::abs(Y - yStartMove) >= kDragThreshold))
        startDragMove = true;
    if (!startDragMove || !FormFunction)
        return;
    CurrentRect = TGridRect { -1, -1, -1, -1 };
    CurrentCol2 = FormFunction->GetColByCX(*this, X);
    CurrentRow2 = FormFunction->GetRowByCY(*this, Y);
    if (mouseDownState)
        giveRangeToSelection();
}

void TJStringDataGrid::gridMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int, int)
{
    if (Button == Qt::LeftButton) {
        CurrentRect = TGridRect { -1, -1, -1, -1 };
        CurrentCol2 = Col();
        CurrentRow2 = Row();
        if ((CurrentCol2 != CurrentCol1 || CurrentRow2 != CurrentRow1) && startDragMove)
            giveRangeToSelection();
        else if (CurrentCol2 == CurrentCol1 && CurrentRow2 == CurrentRow1
            && Selection() != TGridRect { Col(), Row(), Col(), Row() })
            // A press on the current cell moves nothing, yet the block it
            // leaves is that one cell, as the range is.
            setSelection(TGridRect { Col(), Row(), Col(), Row() });
        startDragMove = false;
    }
    mouseDownState = false;
}

// Every move of the current cell but those of the mouse handlers, selectAll
// and selectFree (which set the range themselves) makes the selection the
// range, in every grid whatever its mode: a press, Shift with a press, an
// arrow key with or without Shift, a reload. Delete, cut, paste and copy act
// on the block the user sees, never on cells the user has left.
void TJStringDataGrid::currentCellMoved()
{
    syncEditingToColumn();
    // The highlighted row is the current row: a move by any other road (a
    // reload, a layout change, a row command, the keyboard in edit mode)
    // leaves no highlight on the row it came from.
    if (m_highlightRow != Row())
        m_highlightRow = -1;
    if (m_rangeOwners > 0)
        return;
    // The selection runs from its anchor to the current cell: the anchor is
    // the corner opposite the current cell.
    const TGridRect sel = Selection();
    CurrentCol1 = Col() == sel.Left ? sel.Right : sel.Left;
    CurrentRow1 = Row() == sel.Top ? sel.Bottom : sel.Top;
    CurrentCol2 = Col();
    CurrentRow2 = Row();
}

void TJStringDataGrid::mousePressEvent(QMouseEvent* event)
{
    // The edit-mode handlers set the range of a left press; a right press
    // sets it below.
    const bool handlersOwnRange = FEditing || event->button() != Qt::LeftButton;
    RangeOwner owner(m_rangeOwners, handlersOwnRange);
    const QPoint pos = event->position().toPoint();
    m_pressedCell = MouseCoord(pos.x(), pos.y());
    TStringGrid::mousePressEvent(event);
    m_pressedCell = QPoint(-1, -1);
    // A right press on a row outside the range makes the new current cell the
    // range, as it made it the selection, in every grid; inside, the range
    // stays for the popup's commands. A press that hit no row leaves it alone.
    if (event->button() != Qt::RightButton || rightPressTarget() == PressTarget::nothing)
        return;
    int left, top, right, bottom;
    const bool inRange = mouseRange(left, top, right, bottom) && Col() >= left && Col() <= right
        && Row() >= top && Row() <= bottom;
    if (!inRange) {
        CurrentCol1 = CurrentCol2 = Col();
        CurrentRow1 = CurrentRow2 = Row();
    }
}

// A drag in a grid without edit mode extends the selection, which the range
// follows; in edit mode the handlers set both.
void TJStringDataGrid::mouseMoveEvent(QMouseEvent* event)
{
    RangeOwner owner(m_rangeOwners, FEditing);
    TStringGrid::mouseMoveEvent(event);
}

void TJStringDataGrid::mouseReleaseEvent(QMouseEvent* event)
{
    RangeOwner owner(m_rangeOwners, FEditing);
    TStringGrid::mouseReleaseEvent(event);
}

void TJStringDataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    RangeOwner owner(m_rangeOwners, FEditing);
    TStringGrid::mouseDoubleClickEvent(event);
}
