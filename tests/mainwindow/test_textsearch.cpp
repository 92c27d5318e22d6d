/*
 * Checks, from one table of cases, that findText searches down from the selection's end or up
 * before its start, and that its folding keeps every position.
 */
#include "common/TestSupport.h"
#include "mainwindow/TextSearch.h"

#include <gtest/gtest.h>

using textsearch::findText;

TEST(TextSearch, FindsFromTheSelectionInEitherDirection)
{
    struct Case {
        const char* text;
        int selStart;
        int selLength;
        const char* search;
        bool down;
        bool matchCase;
        // Zero-based position of the match in the text, or -1 for none.
        int expected;
    } cases[] = {
        { "the code of Code", 0, 0, "Code", true, false, 4 }, // case folded
        { "the code of code", 0, 0, "Code", true, true, -1 },
        { "the code of Code", 0, 0, "Code", true, true, 12 },
        { "abcabc", 0, 3, "abc", true, false, 3 }, // after the selection
        { "abcabc", 3, 3, "abc", true, false, -1 },
        { "aaaa", 4, 0, "aa", false, false, 2 }, // upward: the last non-overlapping
        { "aaa", 3, 0, "aa", false, false, 0 },
        { "xaay", 1, 2, "aa", false, false, -1 }, // only before the selection
        { "ab", 0, 0, "", true, false, -1 },
        { "Straße straße", 0, 0, "STRASSE", true, false, -1 }, // no growing upper case
        { "ß中文ß中文", 0, 0, "ß中文", true, false, 0 },
        { "ß中文ß中文", 2, 1, "中文", true, false, 4 }, // positions stay where they were
        { "short", 9, 4, "s", false, false, 0 }, // a selection past the end
    };
    // Decoded first, so positions count characters, not bytes: in "ß中文ß中文" with selection 2 and
    // length 1, the search starts at 3 and finds "中文" at 4.
    for (const Case& c : cases)
        EXPECT_EQ(findText(QString::fromUtf8(c.text), c.selStart, c.selLength, QString::fromUtf8(c.search),
                      c.down, c.matchCase),
            c.expected)
            << c.text << " / " << c.search;
    // The usual upper case of ß is "SS"; that would shift all later positions, so ß stays.
    EXPECT_EQ(textsearch::upperSameLength(QStringLiteral("aßb中")), QStringLiteral("AßB中"));
}
