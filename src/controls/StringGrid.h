#pragma once

#include "controls/StringGridCells.h"
#include "platform/GridGeometry.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>
#include <QVector>
#include <functional>

class QLineEdit;
class QPainter;

// A rectangle of cells by column and row numbers, both sides included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

enum TGridOption : unsigned {
    goFixedVertLine = 0x01,
    goFixedHorzLine = 0x02,
    goVertLine = 0x04,
    goHorzLine = 0x08,
    goRangeSelect = 0x10,
    goRowSizing = 0x20,
    goColSizing = 0x40,
    goEditing = 0x80,
};
using TGridOptions = unsigned;

// What the cell painter is told about the cell it draws.
enum TGridDrawStateFlag : unsigned {
    gdSelected = 0x1,
    gdFocused = 0x2,
    gdFixed = 0x4,
};
using TGridDrawState = unsigned;

// A self-drawn grid of text cells addressed by column and row from 0. Fixed
// rows and columns stay in place while the rest scrolls by whole rows and
// columns, and they remain ordinary addressable cells. The cells live in one
// flat row-major array of numbers into a table of shared texts (GridCells)
// and only the visible cells are painted, so grids of many thousands of rows
// stay fast.
//
// The selection is the rectangle between an anchor cell and the current cell.
// Moving the current cell asks OnSelectCell first, which may refuse the move;
// setting the selection directly does not ask.
//
// A right press on a data row makes that row current before the popup opens,
// wherever on the row it lands: on a data cell (firstDataCol() on, fixed
// columns included) that cell becomes current; off the cells (the blank strip
// right of the last column, a fixed header column) the current column stays.
// Outside the selection the new current cell becomes the selection; inside it
// the selection stays as it was around the new current cell until the next
// move. A press below the last row or on a fixed row moves nothing. The grid
// records what the press hit, so that a popup offers only the commands that
// have something to act on (rightPressReaches).
class TStringGrid : public QAbstractScrollArea, public GridGeometry {
    Q_OBJECT
public:
    // What the last right press hit, in rising order: nothing (a header row,
    // below the last row), a data row off its cells, a data cell. Also what a
    // popup command needs to act on: a command that adds a row or selects
    // everything needs nothing, one that acts on the current row a row, one
    // that acts on the current cell or column (paste, cut, a check column) a
    // cell.
    enum class PressTarget { nothing, row, cell };
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // Events. Handlers run after the grid's own processing of the same input
    // (a left press on a non-fixed cell has already moved the current cell).
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state)>
        OnDrawCell;
    // May set `key` to 0 to stop the grid's own handling of the key.
    std::function<void(int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)> OnMouseDown;
    std::function<void(Qt::KeyboardModifiers modifiers, int x, int y)> OnMouseMove;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)> OnMouseUp;

    // Size and layout.
    int ColCount() const { return m_colCount; }
    void setColCount(int value);
    int RowCount() const { return m_rowCount; }
    void setRowCount(int value);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int value);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int value);
    int DefaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(int value);
    // Also gives every existing row this height.
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int value);
    int ColWidths(int col) const;
    void setColWidths(int col, int width);
    int RowHeights(int row) const;
    void setRowHeights(int row, int height);
    // Gives the rows `first` to `last` one height, updating the view once.
    void setRowHeightsRange(int first, int last, int height);
    int GridLineWidth() const { return 1; }

    // Draws a cell's text on one line from the top-left corner of `area`. The
    // baseline comes from the grid's own font, so a text that needs a fallback
    // font (Chinese beside Latin) sits on the same line as its neighbours.
    static void drawCellText(QPainter& painter, const QRect& area, const QString& text);
    // The column width that shows `text` whole in the grid's font, with the
    // margin a cell leaves left of its text and as much on the right.
    int widthToShow(const QString& text) const;

    // Cells; a cell outside the grid reads as empty text and ignores writes.
    QString Cells(int col, int row) const;
    void setCells(int col, int row, const QString& text);

    // Bulk writes. A shared text is held by the grid until releaseText (and
    // by every cell it is written to): a generator that draws its cells from
    // lists shares each list line once and writes numbers only. setRowShared
    // writes `count` cells of `row` from `firstCol` on (the part inside the
    // grid), repainting once.
    using TextId = GridCells::TextId;
    TextId shareText(const QString& text) { return m_cells.shareText(text); }
    TextId shareText(QString&& text) { return m_cells.shareText(std::move(text)); }
    void releaseText(TextId id) { m_cells.releaseText(id); }
    void setRowShared(int row, int firstCol, const TextId* ids, int count);

    // Current cell, selection and scrolling.
    int Col() const { return m_current.x(); }
    void setCol(int value);
    int Row() const { return m_current.y(); }
    void setRow(int value);
    // Normalised: Left <= Right and Top <= Bottom.
    TGridRect Selection() const;
    // (Left, Top) becomes the anchor and (Right, Bottom) the current cell, in
    // that orientation. A rectangle with a corner outside the grid leaves only
    // the current cell selected.
    void setSelection(const TGridRect& rect);
    int TopRow() const { return m_topRow; }
    void setTopRow(int value);
    int LeftCol() const { return m_leftCol; }
    void setLeftCol(int value);
    int VisibleRowCount() const;
    int VisibleColCount() const;

    TGridOptions Options() const { return m_options; }
    void setOptions(TGridOptions value);

    bool EditorMode() const;
    void setEditorMode(bool value);
    QLineEdit* InplaceEditor() const { return m_editor; }

    // Client rectangle of a cell, clipped to the visible area; empty when the
    // cell is scrolled out of view or lies outside the grid.
    QRect CellRect(int col, int row) const;
    // The cell under a client point, (-1, -1) when there is none.
    QPoint MouseCoord(int x, int y) const;

    // What the last right press hit; a popup asked for by the keyboard acts
    // on the current cell and counts as a press on it.
    PressTarget rightPressTarget() const { return m_rightPress; }
    // Whether a popup opened by that press may offer a command that needs
    // `needs`: a press that hit no row offers no command acting on a row or a
    // cell, one that hit a row off its cells none acting on a cell.
    bool rightPressReaches(PressTarget needs) const { return needs <= m_rightPress; }

    int colCount() const override { return m_colCount; }
    int rowCount() const override { return m_rowCount; }
    QRect cellRect(int col, int row) const override { return CellRect(col, row); }
    GridLines shownCols() const override { return { m_fixedCols, m_leftCol, m_lastShownCol }; }
    GridLines shownRows() const override { return { m_fixedRows, m_topRow, m_lastShownRow }; }

signals:
    // User actions only: a left click that began on a data cell, or a
    // keyboard move of the current cell.
    void clicked();
    void doubleClicked();

protected:
    // Called after the current cell or the selection's anchor has moved,
    // however it moved, and after a move that found the current cell already
    // on the cell asked for.
    virtual void currentCellMoved() { }
    // The first column whose cells hold data that a right press makes
    // current and the current cell may stay on: the first column after the
    // fixed ones here; a grid whose fixed columns are frozen data columns
    // says so.
    virtual int firstDataCol() const { return m_fixedCols; }
    // Moves the current cell after asking OnSelectCell; false when refused.
    bool MoveCurrent(int col, int row, bool moveAnchor);
    // One cell for bulk operations: reads as its text, takes a text, or takes
    // another cell's text (which leaves that cell empty).
    class CellRef {
    public:
        CellRef(GridCells& cells, qsizetype i)
            : m_cells(cells)
            , m_i(i)
        {
        }
        const QString& text() const { return m_cells.at(m_i); }
        operator const QString&() const { return text(); }
        CellRef& operator=(const QString& text)
        {
            m_cells.set(m_i, text);
            return *this;
        }
        CellRef& operator=(QString&& text)
        {
            m_cells.set(m_i, std::move(text));
            return *this;
        }
        CellRef& operator=(CellRef&& from)
        {
            m_cells.move(from.m_i, m_i);
            return *this;
        }
        void clear() { m_cells.clear(m_i); }

    private:
        GridCells& m_cells;
        qsizetype m_i;
    };
    // Unchecked access for bulk operations; call cellsChanged() afterwards.
    CellRef cellRef(int col, int row) { return CellRef(m_cells, index(col, row)); }
    void swapCells(int col1, int row1, int col2, int row2)
    {
        m_cells.swap(index(col1, row1), index(col2, row2));
    }
    // The cells [first, last) of `row` turn round so that `middle` comes first.
    void rotateRowCells(int row, int first, int middle, int last)
    {
        m_cells.rotate(index(first, row), index(middle, row), index(last, row));
    }
    void cellsChanged();
    // RowCount stays. Down: the cells of the rows from `row` on move `count`
    // rows down, those of the last `count` rows fall off and rows `row` to
    // `row` + `count` - 1 are emptied. Up: the cells of the rows below move up
    // onto rows `row` to `row` + `count` - 1 and the last `count` rows are
    // emptied. The row heights move likewise when `withHeights` (the rows left
    // behind keeping theirs), else they stay with the row numbers.
    void shiftRowsDown(int row, int count, bool withHeights = false);
    void shiftRowsUp(int row, int count, bool withHeights = false);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    enum class GridState { Normal, Selecting, RowSizing, ColSizing };

    int index(int col, int row) const { return row * m_colCount + col; }
    bool inGrid(int col, int row) const;
    // Unclipped left edge of a column and top edge of a row; -1 when hidden.
    int colLeft(int col) const;
    int rowTop(int row) const;
    // The column under a client x and the row under a client y, -1 when
    // there is none.
    int colAtX(int x) const;
    int rowAtY(int y) const;
    // A popup asked for without a press acts on the current cell.
    void noteContextMenu(QEvent* event);
    QRect unclippedCellRect(int col, int row) const;
    int maxTopRow() const;
    int maxLeftCol() const;
    void clampCurrent();
    void setCurrentDirect(QPoint cell, QPoint anchor);
    void rightPress(const QPoint& pos);
    bool extendSelection(int col, int row);
    void scrollIntoView(int col, int row);
    void updateScrollBars();
    void invalidate();
    void drawCell(QPainter& painter, int col, int row, const QRect& rect);
    // The grid's own key handling after OnKeyDown.
    void platformKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void showEditor(const QString* replaceText = nullptr);
    void hideEditor();
    void placeEditor();
    void editorKey(QKeyEvent* event);
    int sizingBorder(int x, int y, GridState& state) const;

    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    QVector<int> m_colWidths;
    QVector<int> m_rowHeights;
    GridCells m_cells;
    QPoint m_current { 1, 1 };
    QPoint m_anchor { 1, 1 };
    // The selection a right press inside it kept; cleared by the next move.
    bool m_holdsSelection = false;
    TGridRect m_heldSelection;
    int m_topRow = 1;
    int m_leftCol = 1;
    TGridOptions m_options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    GridState m_state = GridState::Normal;
    int m_sizingIndex = -1;
    int m_sizingOrigin = 0;
    QPoint m_pressCell { -1, -1 };
    PressTarget m_rightPress = PressTarget::cell;
    QLineEdit* m_editor = nullptr;
    QString m_editorOriginal;
    bool m_syncingScrollBars = false;
    // Last scrolled row and column at least partly on screen.
    int m_lastShownRow = 0;
    int m_lastShownCol = 0;
};
