#pragma once

#include <QString>

// The class library's trim: removes leading and trailing characters up to
// U+0020 (blanks and control characters) only, so U+3000 and U+00A0 stay.
inline QString Trim(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}
