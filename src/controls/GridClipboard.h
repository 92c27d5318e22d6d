#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Trim.h"

// The texts that the data grid exchanges with the clipboard, built from and
// read into cells without touching any widget. Ranges are given by their
// first and last column and row, both included, in ascending order.
namespace GridClipboard {

using CellText = std::function<QString(int col, int row)>;

struct CellRange {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Each row's cells joined by TAB, every row ended by CR.
QString tabLinesEditing(const CellRange& range, const CellText& cell);
// Each row's cells joined by TAB, every row ended by CR LF; one column alone is
// a CR LF list in which leading empty cells leave no trace.
QString tabLinesReadOnly(const CellRange& range, const CellText& cell);
// One "first":"second" line per row (a comma on all but the last, then
// "//third" when the range has a third column), joined by CR LF.
QString jsonPairLines(const CellRange& range, const CellText& cell);

// The lines of a pasted text, each split at every TAB into its pieces, each
// piece trimmed; the line itself is not trimmed, so an empty first or last
// cell stays a piece and a block pastes into the columns it came from. Lines
// end at CR LF, CR or LF; one trailing line break is dropped; an empty text is
// one line with one empty piece.
QList<QStringList> pasteLines(const QString& text);

} // namespace GridClipboard
