#pragma once

// A plain model of a grid batch editor's rows: what every editing command
// should do to them, written from the grid's rules and not from its code, so
// that a run of random commands on both shows where the grid differs.
//
// Coordinates are the grid's: columns 1..cols are the shown ones (column 0,
// the hidden id, is never reached), rows fixed..rowCount()-1 the data rows.
// The mouse range runs from `anchor` to the current cell, and so does the
// block the grid shows, from `selAnchor`: they are one and the same but
// where a right press inside the range kept it. The range is never on a
// fixed row, and on a frozen column only after 全选. With `frozen` columns
// frozen (冻结), columns 1..frozen are fixed: no click makes them current.
#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace editormodel {

struct Row {
    QStringList cells; // columns 1..cols
    int record = -1; // the stored record whose unshown members go with the row; -1 none
};

class Model {
public:
    Model(int fixedRows, int cols)
        : fixed(fixedRows)
        , cols(cols)
    {
    }

    int fixed;
    int cols;
    std::vector<Row> rows;
    QPoint current; // (col, row)
    QPoint anchor; // of the mouse range
    // The selection's other corner: the range's anchor, but kept inside the
    // grid when rows go, while the range keeps its numbers.
    QPoint selAnchor;
    QString clipboard;
    // A right press inside a range of several cells kept it: the range and
    // the block stay as they were, rows removed under them included.
    bool held = false;
    std::vector<int> checkCols; // check-box columns
    int frozen = 0; // data columns frozen, from column 1
    int locked = 0; // columns 1..locked are labels that nothing changes
    bool pasteAddsRows = true; // a paste past the last row adds rows
    // The records of the rows a cut of whole rows emptied, line by line
    // (-1 for a row without one), and the text that cut left on the
    // clipboard. Each stays on its row until that text is pasted whole at
    // column 1: then it leaves its row and goes to the row its line lands on.
    std::vector<int> lifted;
    QString liftedText;

    int rowCount() const { return fixed + int(rows.size()); }
    int last() const { return rowCount() - 1; }
    QString& cell(int col, int row) { return rows[std::size_t(row - fixed)].cells[col - 1]; }
    QString cellOrEmpty(int col, int row) const
    {
        if (col < 1 || col > cols || row < fixed || row > last())
            return {};
        return rows[std::size_t(row - fixed)].cells[col - 1];
    }
    Row emptyRow() const { return Row { QStringList(qsizetype(cols), QString()), -1 }; }

    // An editor opens on its first data cell, the range on that cell.
    void start()
    {
        if (rows.empty())
            rows.push_back(emptyRow());
        current = anchor = selAnchor = QPoint(frozen + 1, fixed);
    }

    bool rangeIsOneCell() const { return anchor == current; }
    void range(int& left, int& top, int& right, int& bottom) const
    {
        left = std::min(anchor.x(), current.x());
        right = std::max(anchor.x(), current.x());
        top = std::min(anchor.y(), current.y());
        bottom = std::max(anchor.y(), current.y());
    }
    bool inRange(QPoint p) const
    {
        int l, t, r, b;
        range(l, t, r, b);
        return p.x() >= l && p.x() <= r && p.y() >= t && p.y() <= b;
    }

    // A move of the current cell by anything but the range's own commands
    // collapses the range and the block onto the cell, even onto the cell
    // it is on.
    void moveTo(QPoint p)
    {
        current = anchor = selAnchor = p;
        held = false;
    }
    // Rows removed: a current cell or a block's anchor past the end moves
    // onto the last row, and the range stays the block.
    void clampCurrent()
    {
        if (held && current.y() <= last()) {
            selAnchor.setY(std::min(selAnchor.y(), last()));
            return;
        }
        held = false;
        if (selAnchor.y() > last() || current.y() > last()) {
            selAnchor.setY(std::min(selAnchor.y(), last()));
            current.setY(std::min(current.y(), last()));
            anchor = selAnchor;
        }
    }

    // A left press on a check-box cell ticks or unticks it.
    void press(QPoint p)
    {
        if (std::find(checkCols.begin(), checkCols.end(), p.x()) == checkCols.end())
            return;
        QString& c = cell(p.x(), p.y());
        c = c == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y");
    }
    void click(QPoint p)
    {
        current = anchor = selAnchor = p;
        held = false;
        press(p);
    }
    void shiftClick(QPoint p)
    {
        // The range given to the selection starts right of the frozen
        // columns.
        anchor.setX(std::max(anchor.x(), frozen + 1));
        current = p;
        held = false;
        // The range goes to the selection, which collapses when its anchor
        // lies past the end.
        selAnchor = anchor.y() <= last() ? anchor : current;
        press(p);
    }
    // A right press on a data row makes it current, and the range, unless
    // it lands in the range the commands are to act on.
    void rightPress(QPoint p)
    {
        if (!inRange(p) || rangeIsOneCell())
            moveTo(p);
        else
            held = true;
    }

    // An arrow key (0 up, 1 down, 2 left, 3 right) moves the current cell
    // one cell, never onto a header row or past the grid; Left stops at the
    // first column that is not fixed (`fixedCols` of them, the id column
    // included) and never leaves a frozen cell a press made current.
    QPoint arrowTarget(int arrow, int fixedCols) const
    {
        QPoint p = current;
        switch (arrow) {
        case 0: p.setY(std::max(fixed, p.y() - 1)); break;
        case 1: p.setY(std::min(last(), p.y() + 1)); break;
        case 2: p.setX(std::max(std::min(p.x(), fixedCols), p.x() - 1)); break;
        default: p.setX(std::min(cols, p.x() + 1)); break;
        }
        return p;
    }
    // Without Shift the range and the block collapse onto the cell moved to,
    // even when the key did not move it; with Shift both stretch from the
    // block's anchor.
    void arrowTo(QPoint p, bool shift)
    {
        if (shift)
            anchor = selAnchor;
        else
            anchor = selAnchor = p;
        current = p;
        held = false;
    }
    // Shift with a press in a grid without edit mode: the block and the
    // range stretch from the block's anchor.
    void extendTo(QPoint p)
    {
        anchor = selAnchor;
        current = p;
        held = false;
    }
    // A left press that hits no data cell (a header row, below the last
    // row, right of the last column) moves nothing; in an edit grid the
    // press still makes the current cell the range and the block.
    void offPress(bool editMode)
    {
        if (editMode) {
            anchor = selAnchor = current;
            held = false;
        }
    }

    // 冻结 on or off: the current cell goes to the first column that is not
    // fixed, and the range and the block collapse onto it.
    void freeze(int count)
    {
        frozen = count;
        moveTo(QPoint(frozen + 1, current.y()));
    }
    bool isFrozen(int col) const { return col <= frozen; }

    void selectAll()
    {
        anchor = selAnchor = QPoint(1, fixed);
        current = QPoint(cols, last());
        held = false;
    }

    void emptyRange()
    {
        int l, t, r, b;
        range(l, t, r, b);
        for (int row = std::max(t, fixed); row <= std::min(b, last()); ++row)
            for (int col = std::max(l, locked + 1); col <= std::min(r, cols); ++col)
                cell(col, row).clear();
    }
    void copy()
    {
        int l, t, r, b;
        range(l, t, r, b);
        QString text;
        for (int row = t; row <= b; ++row) {
            QStringList line;
            for (int col = l; col <= r; ++col)
                line << cellOrEmpty(col, row);
            text += line.join(QLatin1Char('\t')) + QLatin1Char('\r');
        }
        clipboard = text;
    }
    void copyJson()
    {
        int l, t, r, b;
        range(l, t, r, b);
        QStringList lines;
        for (int row = t; row <= b; ++row) {
            QString line = QLatin1Char('"') + cellOrEmpty(l, row) + QStringLiteral("\":\"")
                + (r > l ? cellOrEmpty(l + 1, row) : QString()) + QLatin1Char('"');
            if (row < b)
                line += QLatin1Char(',');
            if (r - l >= 2)
                line += QStringLiteral("//") + cellOrEmpty(l + 2, row);
            lines << line;
        }
        clipboard = lines.join(QStringLiteral("\r\n"));
    }
    void cut()
    {
        copy();
        int l, t, r, b;
        range(l, t, r, b);
        // Whole rows cut: their records go with the text.
        lifted.clear();
        liftedText.clear();
        if (l <= 1 && r >= cols) {
            for (int row = std::max(t, fixed); row <= b; ++row)
                lifted.push_back(row <= last() ? rows[std::size_t(row - fixed)].record : -1);
            liftedText = clipboard;
        }
        emptyRange();
    }
    // 本列选中, 本列不选 (a value), 本列反选 (none): on the current column
    // when it holds check boxes.
    void checkColumn(const QString* value)
    {
        if (std::find(checkCols.begin(), checkCols.end(), current.x()) == checkCols.end())
            return;
        for (auto& r : rows) {
            QString& c = r.cells[current.x() - 1];
            c = value ? *value : (c == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y"));
        }
    }
    // The lines a paste of the clipboard writes.
    int pastedLines() const
    {
        QString text = clipboard;
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        else if (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        return int(text.split(lineBreak).size());
    }
    // A pasted block lands in the columns it was copied from: only the line
    // breaks go (CR LF, CR or LF, one trailing one dropped), every TAB piece
    // is written as it is, an empty one empties its cell.
    void paste()
    {
        QString text = clipboard;
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        else if (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        const QStringList lines = text.split(lineBreak);
        // Rows added (and taken back where a paste adds none) bring a
        // block's anchor out of the label columns.
        if (rowCount() < current.y() + lines.size() && selAnchor.x() <= locked && !held) {
            selAnchor.setX(locked + 1);
            anchor = selAnchor;
        }
        while (pasteAddsRows && rowCount() < current.y() + lines.size())
            rows.push_back(emptyRow());
        for (qsizetype i = 0; i < lines.size() && current.y() + i <= last(); ++i) {
            const QStringList pieces = lines[i].split(QLatin1Char('\t'));
            for (qsizetype j = 0; j < pieces.size() && current.x() + j <= cols; ++j)
                cell(current.x() + int(j), current.y() + int(i)) = pieces[j];
        }
        // The records of a whole-row cut follow their cells when these land
        // in the columns they were cut from; once only, a second paste
        // copies. A record pasted over is replaced.
        if (!lifted.empty() && clipboard == liftedText && current.x() == 1
            && std::size_t(lines.size()) == lifted.size()) {
            for (int record : lifted)
                for (auto& r : rows)
                    if (record >= 0 && r.record == record)
                        r.record = -1;
            for (std::size_t i = 0; i < lifted.size(); ++i)
                rows[std::size_t(current.y() - fixed) + i].record = lifted[i];
            lifted.clear();
            liftedText.clear();
        }
    }

    void addRow()
    {
        rows.push_back(emptyRow());
        moveTo(QPoint(current.x(), last()));
    }
    void insertRow() { rows.insert(rows.begin() + (current.y() - fixed), emptyRow()); }
    // The selection's row when it is one row tall, else the range's rows.
    void deleteRow()
    {
        int l, t, r, b;
        range(l, t, r, b);
        if (selAnchor.y() == current.y())
            t = b = current.y();
        t = std::max(t, fixed);
        b = std::min(b, last());
        if (t > b)
            return;
        rows.erase(rows.begin() + (t - fixed), rows.begin() + (b - fixed + 1));
        if (rows.empty())
            rows.push_back(emptyRow());
        clampCurrent();
    }
    void moveUp()
    {
        if (current.y() <= fixed)
            return;
        std::swap(rows[std::size_t(current.y() - fixed)], rows[std::size_t(current.y() - fixed - 1)]);
        moveTo(QPoint(current.x(), current.y() - 1));
    }
    void moveDown()
    {
        if (current.y() >= last())
            return;
        std::swap(rows[std::size_t(current.y() - fixed)], rows[std::size_t(current.y() - fixed + 1)]);
        moveTo(QPoint(current.x(), current.y() + 1));
    }

    // Generated rows go after the last record, a row with a shown or a kept
    // value; rows after it give way. `hasKept` says whether record k keeps a
    // value. Returns the first generated row.
    template <class HasKept> int generate(int count, HasKept hasKept)
    {
        int first = fixed;
        for (int row = last(); row >= fixed; --row) {
            const Row& r = rows[std::size_t(row - fixed)];
            const bool filled
                = std::any_of(r.cells.begin(), r.cells.end(), [](const QString& s) { return !s.isEmpty(); })
                || (r.record >= 0 && hasKept(r.record));
            if (filled) {
                first = row + 1;
                break;
            }
        }
        if (count <= 0)
            return first;
        rows.resize(std::size_t(first - fixed), emptyRow());
        for (int i = 0; i < count; ++i)
            rows.push_back(emptyRow());
        clampCurrent();
        return first;
    }
};

} // namespace editormodel
