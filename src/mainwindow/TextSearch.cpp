/*
 * Substring search over a copy of the text on one side of the selection, with case folded one
 * QChar at a time so that a hit's index is also its index in the original text.
 */
#include "mainwindow/TextSearch.h"

#include <algorithm>

namespace textsearch {

QString upperSameLength(const QString& s)
{
    QString out(s);
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

int findText(
    const QString& text, int selStart, int selLength, const QString& search, bool down, bool matchCase)
{
    if (search.isEmpty())
        return -1;
    const int start = std::clamp(selStart, 0, int(text.size()));
    const int end = std::clamp(selStart + selLength, start, int(text.size()));
    const QString part = down ? text.mid(end) : text.left(start);
    const QString haystack = matchCase ? part : upperSameLength(part);
    const QString needle = matchCase ? search : upperSameLength(search);
    if (down) {
        const qsizetype at = haystack.indexOf(needle);
        // The index counts from the cut, so the selection's end is added back: a hit at 3 behind a
        // selection ending at 10 gives 13.
        return at < 0 ? -1 : end + int(at);
    }
    qsizetype last = -1;
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.size()))
        last = at;
    return int(last);
}

} // namespace textsearch
