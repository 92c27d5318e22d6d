#pragma once

#include <QString>

// Finding text in the interface page's description and reply boxes.
namespace textsearch {

// Upper case character by character, so that every position stays where it
// was (a character whose upper case is longer stays as it is).
QString upperSameLength(const QString& s);

// The position of the next `search` in `text` from a selection at
// `selStart`, `selLength` characters long, or -1. Down: the first occurrence
// after the selection. Up: the last of the non-overlapping occurrences,
// counted from the start, that lie before the selection. Without `matchCase`
// both sides are compared in upper case.
int findText(
    const QString& text, int selStart, int selLength, const QString& search, bool down, bool matchCase);

} // namespace textsearch
