/*
 * Runs tables of cases over the text built from a block of cells and over the lines read back from
 * pasted text. The builders get a range and a callback that gives the text of a cell, so a nested
 * list takes the place of a grid and no widget is needed. The editing format ends its rows with
 * CR, which the paste side accepts along with LF and CR LF, dropping one break at the end.
 */
#include "common/TestSupport.h"
#include "controls/GridClipboard.h"

#include <gtest/gtest.h>

using namespace GridClipboard;

namespace {
// A small table of cells, rows of columns; outside reads as empty.
CellText table(std::vector<std::vector<QString>> rows)
{
    // The rows are captured by copy because the returned callback outlives the argument.
    return [rows](int c, int r) {
        // The row is tested before the column, since rows[r] may only be read once r is known to
        // be in range.
        if (r < 0 || r >= int(rows.size()) || c < 0 || c >= int(rows[r].size()))
            return QString();
        return rows[r][c];
    };
}
} // namespace

TEST(GridClipboard, TextFormats)
{
    const CellText abcd = table({ { "a", "b" }, { "c", "d" } });
    const CellText three = table({ { "k1", "v1", "note1", "x" }, { "k2", "v2", "note2", "y" } });
    const CellText column = table({ { "" }, { "" }, { "x" }, { "" }, { "y" } });
    struct Case {
        const char* name;
        QString (*build)(const CellRange&, const CellText&);
        CellText cells;
        CellRange range;
        QString expected;
    };
    // Ranges are left, top, right, bottom. In the read-only format, rows 0 to 2 of the one-column
    // table give x with no line break, while two columns end each row with CR LF. In the JSON case
    // of four columns the third becomes the note behind the comma and the fourth is left out.
    const Case cases[] = {
        { "edit 2x2", tabLinesEditing, abcd, { 0, 0, 1, 1 }, "a\tb\rc\td\r" },
        { "edit keeps TAB of empty cell", tabLinesEditing, table({ { "", "b" } }), { 0, 0, 1, 0 }, "\tb\r" },
        { "edit one column", tabLinesEditing, abcd, { 1, 0, 1, 1 }, "b\rd\r" },
        { "read-only 2x2", tabLinesReadOnly, abcd, { 0, 0, 1, 1 }, "a\tb\r\nc\td\r\n" },
        { "read-only list skips leading empties", tabLinesReadOnly, column, { 0, 0, 0, 2 }, "x" },
        { "read-only list keeps inner empties", tabLinesReadOnly, column, { 0, 2, 0, 4 }, "x\r\n\r\ny" },
        { "read-only beyond the cells", tabLinesReadOnly, abcd, { 1, 1, 2, 1 }, "d\t\r\n" },
        { "json one column", jsonPairLines, abcd, { 0, 0, 0, 1 }, "\"a\":\"\",\r\n\"c\":\"\"" },
        { "json two columns", jsonPairLines, abcd, { 0, 0, 1, 1 }, "\"a\":\"b\",\r\n\"c\":\"d\"" },
        { "json three or more columns", jsonPairLines, three, { 0, 0, 3, 1 },
            "\"k1\":\"v1\",//note1\r\n\"k2\":\"v2\"//note2" },
        { "json not escaped", jsonPairLines, table({ { "a\"b", "c\\d" } }), { 0, 0, 1, 0 },
            "\"a\"b\":\"c\\d\"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.build(c.range, c.cells), c.expected) << c.name;
}

TEST(GridClipboard, PasteLines)
{
    using Lines = QList<QStringList>;
    struct Case {
        const char* name;
        QString text;
        Lines expected;
    };
    // The text is split at its TABs before the pieces are trimmed: " \t a \t " gives an empty
    // piece, a, and an empty piece. Trimming the whole text first would lose the outer columns.
    const Case cases[] = {
        { "empty text is one empty line", "", { { "" } } },
        { "one trailing CR dropped", "a\tb\r", { { "a", "b" } } },
        { "one trailing CR LF dropped", "a\r\nb\r\n", { { "a" }, { "b" } } },
        { "only one line break dropped", "a\r\n\r\n", { { "a" }, { "" } } },
        { "leading empty piece kept", "\tb\tc", { { "", "b", "c" } } },
        { "trailing empty pieces kept", "a\t\t", { { "a", "", "" } } },
        { "a copied record with empty edge cells", "\t张三\t1\t\r\t李四\t2\t\r",
            { { "", "张三", "1", "" }, { "", "李四", "2", "" } } },
        { "blanks around the TABs trimmed off the pieces", " \t a \t ", { { "", "a", "" } } },
        { "inner empty piece kept", "a\t\tc", { { "a", "", "c" } } },
        { "pieces trimmed of blanks", "  a \t b  ", { { "a", "b" } } },
        { "a lone LF splits", "a\tb\nc", { { "a", "b" }, { "c" } } },
        { "one trailing LF dropped", "a\nb\n", { { "a" }, { "b" } } },
        { "CR LF after LF lines", "a\nb\r\nc", { { "a" }, { "b" }, { "c" } } },
        { "CR splits", "a\rb", { { "a" }, { "b" } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(pasteLines(c.text), c.expected) << c.name;
}

// Both ends lose spaces as well as control characters, while the blank between a and b stays.
// QString::trimmed would also take U+00A0, so it cannot replace Trim here.
TEST(GridClipboard, TrimBlanksRemovesControlCharactersOnly)
{
    EXPECT_EQ(Trim(QString("\x01\t a b\r\n")), "a b");
    EXPECT_EQ(Trim(QString(" \t ")), "");
    // A no-break space is text, not a blank.
    EXPECT_EQ(Trim(QString(QChar(0xA0)) + "x"), QString(QChar(0xA0)) + "x");
}
