#pragma once

// A plain model of a grid batch editor's rows: what every editing command
// should do to them, written from the grid's rules and not from its code, so
// that a run of random commands on both shows where the grid differs.
//
// Coordinates are the grid's: columns 1..cols are the shown ones (column 0,
// the hidden id, is never reached), rows fixed..rowCount()-1 the data rows.
// The mouse range runs from `anchor` to the current cell; it is never on a
// fixed row or column.
#include <QPoint>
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
    std::vector<int> checkCols; // check-box columns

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
        current = anchor = selAnchor = QPoint(1, fixed);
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
    // takes the range with it.
    void moveTo(QPoint p)
    {
        if (p != current)
            current = anchor = selAnchor = p;
    }
    // Rows removed: a current cell past the end moves onto the last row.
    void clampCurrent()
    {
        selAnchor.setY(std::min(selAnchor.y(), last()));
        if (current.y() > last())
            moveTo(QPoint(current.x(), last()));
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
        press(p);
    }
    void shiftClick(QPoint p)
    {
        current = p;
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
            current = anchor = selAnchor = p;
    }

    void selectAll()
    {
        anchor = selAnchor = QPoint(1, fixed);
        current = QPoint(cols, last());
    }

    void emptyRange()
    {
        int l, t, r, b;
        range(l, t, r, b);
        for (int row = std::max(t, fixed); row <= std::min(b, last()); ++row)
            for (int col = std::max(l, 1); col <= std::min(r, cols); ++col)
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
    void cut()
    {
        copy();
        emptyRange();
    }
    static QString trimmed(const QString& s)
    {
        qsizetype b = 0;
        qsizetype e = s.size();
        while (b < e && s.at(b).unicode() <= 32)
            ++b;
        while (e > b && s.at(e - 1).unicode() <= 32)
            --e;
        return s.mid(b, e - b);
    }
    void paste()
    {
        QString text = clipboard;
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        else if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        const QStringList lines = text.split(QLatin1Char('\r'));
        while (rowCount() < current.y() + lines.size())
            rows.push_back(emptyRow());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList pieces = trimmed(lines[i]).split(QLatin1Char('\t'));
            for (qsizetype j = 0; j < pieces.size() && current.x() + j <= cols; ++j)
                cell(current.x() + int(j), current.y() + int(i)) = trimmed(pieces[j]);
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
        // The range keeps its numbers: cells past the end read as empty.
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
