#pragma once

#include "controls/StringGrid.h"

#include <QPixmap>

namespace pugi {
class xml_node;
}

// The one grid control of the program: a string grid with check-box columns
// ("Y" or "N"), an edit mode with a mouse range of its own, a light-blue
// current cell and row, clipboard keys and row, column and check commands.
// Row 0 is the header and column 0 the hidden id column by convention.
class TJStringDataGrid : public TStringGrid {
    Q_OBJECT
public:
    explicit TJStringDataGrid(QWidget* AOwner = nullptr);

    QPixmap FCheck;
    QPixmap FNoCheck;
    bool canRowSelect = true;
    // The mouse range: anchor cell (1) and end cell (2).
    int CurrentRow1 = 0;
    int CurrentCol1 = 0;
    int CurrentRow2 = 0;
    int CurrentCol2 = 0;
    TGridRect CurrentRect { 0, 0, 0, 0 };
    bool mouseDownState = false;
    bool startDragMove = false;
    int xStartMove = 0;
    int yStartMove = 0;

    bool Editing() const { return FEditing; }
    void setEditing(bool value);
    QString CheckedCell() const { return FCheckedCell; }
    void setCheckedCell(const QString& value);

    void setRowColCount(int Row, int Col);
    void initCheck();
    void ClearData();
    void insertRow();
    void insertCol();
    void addRow();
    void addCol();
    void deleteRow();
    void deleteCol();
    void moveUp();
    void moveDown();
    void colChecked();
    void colNoChecked();
    void colReverseChecked();
    void allChecked();
    void allNoChecked();
    void selectAll();
    void selectFree();
    void RowSelect(int iCol, int iRow);
    void changeColWidth();
    void loadXmlDataTable(const pugi::xml_node& node);

    void cutCell();
    void pasteCell();
    void copyCellEditing();
    void copyCellReadOnly();
    void copyCellAsJsonEditing();
    void copyCellAsJsonReadOnly();
    void deleteCell();
    void deleteCellContent();

    bool isCheckedCol(int col) const;
    // Makes a grid nothing edits: no in-place editor, no check box that a
    // click ticks, and the keys that would still change cells (Delete,
    // Ctrl+X, Ctrl+V) do nothing. For a grid that shows what is stored and
    // cannot change it.
    void refuseChanges();
    // Only the clicks and keys: no check box ticks and Delete, Ctrl+X and
    // Ctrl+V do nothing while `refused` answers true, asked each time, as a
    // user's rights may change.
    void refuseChangesWhile(std::function<bool()> refused);
    bool changesRefused() const { return m_changesRefused && m_changesRefused(); }
    // Whether the fixed columns after the hidden id column hold data (columns
    // frozen to stay in view), which a right press makes current and a paste
    // starts from, or labels (the default), which neither reaches.
    void setFixedColsHoldData(bool value);
    bool fixedColsHoldData() const { return m_fixedColsHoldData; }

    // The grid's own event handlers.
    void gridSelectCell(int ACol, int ARow, bool& CanSelect);
    void gridDrawCell(QPainter& painter, int ACol, int ARow, const QRect& Rect, TGridDrawState State);
    void gridKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void gridMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void gridMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void gridMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void currentCellMoved() override;
    // Frozen columns hold data: only the hidden id column is no target.
    // Label columns are none.
    int firstDataCol() const override { return m_fixedColsHoldData ? firstTargetCol() : FixedCols(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Whether the clipboard's plain text spans several cells (a line break or
    // a TAB).
    static bool clipboardHoldsCellBlock();
    // Lower and upper column and row of the mouse range; false when the range
    // was freed.
    bool mouseRange(int& left, int& top, int& right, int& bottom) const;
    // The first column a range command reaches: 1, past the hidden id
    // column, in a grid that has one.
    int firstTargetCol() const;
    // The mouse range without the header rows and the id column; it may run
    // past the grid's end, where cells read as empty. False when nothing is
    // left.
    bool targetRange(int& left, int& top, int& right, int& bottom) const;
    // The same, also clipped to the grid's cells.
    bool dataRange(int& left, int& top, int& right, int& bottom) const;
    bool clipToData(int& left, int& top, int& right, int& bottom) const;
    void giveRangeToSelection();
    void syncEditingToColumn();
    void setCheckColumn(int col, const QString& value);
    void reverseCheckColumn(int col);
    void emptyRow(int row);

    bool FEditing = false;
    QString FCheckedCell;
    std::function<bool()> m_changesRefused;
    bool m_fixedColsHoldData = false;
    // Row painted by RowSelect while it is the current row, -1 for none.
    int m_highlightRow = -1;
    // Set while the mouse handlers, selectAll or selectFree move the current
    // cell, which then keeps the mouse range they set; every other move makes
    // the selection the range.
    int m_rangeOwners = 0;
    // The cell under a mouse press while the press is handled; (-1, -1)
    // otherwise.
    QPoint m_pressedCell { -1, -1 };
};
