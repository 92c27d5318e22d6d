/*
 * Calls the grid's row, column, check, clipboard and loading commands directly, without showing
 * it, and compares the resulting cells as "a|b|c" rows. Most tests set the current cell, the
 * selection or the mouse range, run one command and dump the grid. Several commands choose between
 * selection and mouse range by the selection's height, so tests give the two different values to
 * reveal which one was used. The clipboard is shared by the whole application, so tests that read
 * it set or clear it first.
 */
#include "GridTestSupport.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using gridtest::dump;
using gridtest::fill;

namespace {
// Header row, hidden id column and three data rows.
const QStringList kRows { "id|code|name", "1|a|A", "2|b|B", "3|c|C" };

// A grid with one fixed header row and a fixed id column. fill sets the final size, so the counts
// passed to setRowColCount matter only until then, but that call also fixes the id column.
struct StoreGrid {
    TJStringDataGrid grid;
    explicit StoreGrid(const QStringList& rows = kRows)
    {
        grid.setRowColCount(2, 2);
        fill(grid, rows);
        grid.setFixedRows(1);
    }
};
} // namespace

TEST(DataGridStore, SetRowColCountGivesHeaderDataRowAndColumns)
{
    TJStringDataGrid grid;
    grid.setRowColCount(2, 5);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.RowHeights(1), 21);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    // Too few rows or columns still leave a header and one data cell.
    grid.setRowColCount(1, 1);
    // A request for one row and one column is raised to two of each.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
}

TEST(DataGridStore, RowCommands)
{
    struct Case {
        const char* name;
        int currentRow;
        void (TJStringDataGrid::*command)();
        QStringList expected;
        int expectedRow;
    };
    // Insert puts an empty row at the current number and pushes the old one down, so the current
    // row number stays the same. A move takes the current row along with its cells: row 3 moved up
    // is current at row 2. At either end a move changes nothing. ClearData empties the ids too,
    // unlike the range commands.
    const Case cases[] = {
        { "insert in the middle", 2, &TJStringDataGrid::insertRow,
            { "id|code|name", "1|a|A", "||", "2|b|B", "3|c|C" }, 2 },
        { "insert at the last row", 3, &TJStringDataGrid::insertRow,
            { "id|code|name", "1|a|A", "2|b|B", "||", "3|c|C" }, 3 },
        { "add", 1, &TJStringDataGrid::addRow, { "id|code|name", "1|a|A", "2|b|B", "3|c|C", "||" }, 4 },
        { "move up", 3, &TJStringDataGrid::moveUp, { "id|code|name", "1|a|A", "3|c|C", "2|b|B" }, 2 },
        { "move up on row 1", 1, &TJStringDataGrid::moveUp, kRows, 1 },
        { "move down", 1, &TJStringDataGrid::moveDown, { "id|code|name", "2|b|B", "1|a|A", "3|c|C" }, 2 },
        { "move down on the last row", 3, &TJStringDataGrid::moveDown, kRows, 3 },
        { "clear data keeps header and size", 2, &TJStringDataGrid::ClearData,
            { "id|code|name", "||", "||", "||" }, 2 },
    };
    for (const Case& c : cases) {
        // A new grid for each case keeps one command's result out of the next.
        StoreGrid g;
        g.grid.setRow(c.currentRow);
        (g.grid.*c.command)();
        EXPECT_EQ(dump(g.grid), c.expected) << c.name;
        EXPECT_EQ(g.grid.Row(), c.expectedRow) << c.name;
    }
}

TEST(DataGridStore, DeleteRowBySelectionOrMouseRange)
{
    struct Case {
        const char* name;
        TGridRect selection;
        int rangeTop, rangeBottom;
        QStringList expected;
    };
    // A selection one row high decides by itself; a taller one hands over to the mouse range,
    // whose ends may come in either order. The range 3 to 2 deletes rows 2 and 3, and the range 0
    // to 1 deletes row 1 but spares the header. Deleting all data rows leaves an empty one, as a
    // grid keeps a row below its header.
    const Case cases[] = {
        { "one-row selection wins over a larger mouse range", { 1, 2, 2, 2 }, 1, 3,
            { "id|code|name", "1|a|A", "3|c|C" } },
        { "taller selection uses the mouse range", { 1, 1, 1, 2 }, 3, 2, { "id|code|name", "1|a|A" } },
        { "every data row leaves one empty row", { 1, 1, 2, 3 }, 1, 3, { "id|code|name", "||" } },
        { "the header row is never deleted", { 1, 1, 1, 2 }, 0, 1, { "id|code|name", "2|b|B", "3|c|C" } },
        { "a freed mouse range deletes nothing", { 1, 1, 1, 2 }, -1, -1, kRows },
    };
    for (const Case& c : cases) {
        StoreGrid g;
        g.grid.setSelection(c.selection);
        // Set after the selection, so the range under test holds whatever setSelection does to
        // these fields.
        g.grid.CurrentRow1 = c.rangeTop;
        g.grid.CurrentRow2 = c.rangeBottom;
        g.grid.CurrentCol1 = g.grid.CurrentCol2 = c.rangeTop < 0 ? -1 : 1;
        g.grid.deleteRow();
        EXPECT_EQ(dump(g.grid), c.expected) << c.name;
    }
}

TEST(DataGridStore, RowMovesKeepEveryOtherCellAndTheHeightsByNumber)
{
    // Rows of distinct heights: the cells move, the heights stay with the row numbers.
    const QStringList rows { "id|a|b|c", "1|a1|b1|c1", "2|a2|b2|c2", "3|a3|b3|c3", "4|a4|b4|c4",
        "5|a5|b5|c5" };
    auto heights = [](const TJStringDataGrid& grid) {
        QList<int> list;
        for (int r = 0; r < grid.RowCount(); ++r)
            list.append(grid.RowHeights(r));
        return list;
    };
    StoreGrid g(rows);
    // Heights 10 to 15 make each row recognisable by its height as well as by its cells.
    for (int r = 0; r < g.grid.RowCount(); ++r)
        g.grid.setRowHeights(r, 10 + r);
    g.grid.setRow(2);
    g.grid.insertRow();
    EXPECT_EQ(dump(g.grid),
        QStringList(
            { "id|a|b|c", "1|a1|b1|c1", "|||", "2|a2|b2|c2", "3|a3|b3|c3", "4|a4|b4|c4", "5|a5|b5|c5" }));
    // The inserted row 2 takes the height 12 that was there, and the extra row at the end gets the
    // default 21.
    EXPECT_EQ(heights(g.grid), QList<int>({ 10, 11, 12, 13, 14, 15, 21 }));

    // Rows 3 and 4 by the mouse range.
    g.grid.setSelection({ 1, 3, 1, 4 });
    g.grid.CurrentCol1 = g.grid.CurrentCol2 = 1;
    g.grid.CurrentRow1 = 4;
    g.grid.CurrentRow2 = 3;
    g.grid.deleteRow();
    EXPECT_EQ(dump(g.grid), QStringList({ "id|a|b|c", "1|a1|b1|c1", "|||", "4|a4|b4|c4", "5|a5|b5|c5" }));
    // Two rows are gone from the middle, but the heights lost are the last two, 15 and 21.
    EXPECT_EQ(heights(g.grid), QList<int>({ 10, 11, 12, 13, 14 }));

    // One height for a run of rows, clipped to the grid.
    g.grid.setRowHeightsRange(2, 9, 120);
    // The grid ends at row 4, so the run from 2 to 9 covers rows 2, 3 and 4.
    EXPECT_EQ(heights(g.grid), QList<int>({ 10, 11, 120, 120, 120 }));
    // A run whose last row lies before its first is empty and changes nothing.
    g.grid.setRowHeightsRange(3, 2, 7);
    EXPECT_EQ(heights(g.grid), QList<int>({ 10, 11, 120, 120, 120 }));
}

TEST(DataGridStore, ColumnCommands)
{
    StoreGrid g({ "id|a|b|c", "1|a1|b1|c1", "2|a2|b2|c2" });
    g.grid.setCol(2);
    g.grid.insertCol();
    // The new column takes number 2, and the columns from there on move one to the right.
    EXPECT_EQ(dump(g.grid), QStringList({ "id|a||b|c", "1|a1||b1|c1", "2|a2||b2|c2" }));
    g.grid.addCol();
    EXPECT_EQ(g.grid.ColCount(), 6);
    // Mouse range over columns 3 and 4 (b and c, given right to left).
    g.grid.CurrentCol1 = 4;
    g.grid.CurrentCol2 = 3;
    g.grid.CurrentRow1 = g.grid.CurrentRow2 = 1;
    g.grid.deleteCol();
    EXPECT_EQ(dump(g.grid), QStringList({ "id|a||", "1|a1||", "2|a2||" }));
    // The id column stays even when the range covers it.
    g.grid.CurrentCol1 = 0;
    g.grid.CurrentCol2 = 3;
    g.grid.deleteCol();
    // The range covers the id column and all three data columns, yet the ids and one empty data
    // column remain.
    EXPECT_EQ(dump(g.grid), QStringList({ "id|", "1|", "2|" }));
}

TEST(DataGridStore, IsCheckedColParsesTheList)
{
    struct Case {
        QString list;
        int col;
        bool expected;
    };
    // Blanks, tabs and line ends around an entry do not count, but the rest must be the plain
    // column number: "06" and "6x" do not match 6, and "1" does not match 10. Empty entries match
    // no column, not even column 0.
    const Case cases[] = {
        { "6,7,10,11", 6, true },
        { "6,7,10,11", 11, true },
        { "6,7,10,11", 1, false },
        { "6,7,10,11", 8, false },
        { " 6 ,\t7\n", 7, true },
        { " 6 ,\t7\n", 6, true },
        { "06", 6, false },
        { "6x", 6, false },
        { "", 0, false },
        { ",,", 0, false },
        { "1", 10, false },
    };
    for (const Case& c : cases) {
        TJStringDataGrid grid;
        grid.setCheckedCell(c.list);
        EXPECT_EQ(grid.isCheckedCol(c.col), c.expected) << c.list.toStdString() << " col " << c.col;
    }
}

TEST(DataGridStore, CheckCommands)
{
    // The cells mix "Y", "N", "y" and an empty one to show how each command treats values other
    // than "Y".
    const QStringList rows { "id|name|on|off", "1|a|Y|N", "2|b|y|", "3|c|N|Y" };
    struct Case {
        const char* name;
        int col;
        void (TJStringDataGrid::*command)();
        QStringList expected;
    };
    // Reverse turns "Y" into "N" and anything else into "Y", so "y" becomes "Y" instead of "N".
    // The commands for one column act on the current column and do nothing if it is not in the
    // check list; the two for all columns ignore the current one.
    const Case cases[] = {
        { "check a column", 2, &TJStringDataGrid::colChecked,
            { "id|name|on|off", "1|a|Y|N", "2|b|Y|", "3|c|Y|Y" } },
        { "uncheck a column", 3, &TJStringDataGrid::colNoChecked,
            { "id|name|on|off", "1|a|Y|N", "2|b|y|N", "3|c|N|N" } },
        { "reverse: only Y becomes N", 2, &TJStringDataGrid::colReverseChecked,
            { "id|name|on|off", "1|a|N|N", "2|b|Y|", "3|c|Y|Y" } },
        { "not a check column", 1, &TJStringDataGrid::colChecked, rows },
        { "not a check column, reverse", 1, &TJStringDataGrid::colReverseChecked, rows },
        { "all checked", 1, &TJStringDataGrid::allChecked,
            { "id|name|on|off", "1|a|Y|Y", "2|b|Y|Y", "3|c|Y|Y" } },
        { "all unchecked", 1, &TJStringDataGrid::allNoChecked,
            { "id|name|on|off", "1|a|N|N", "2|b|N|N", "3|c|N|N" } },
    };
    for (const Case& c : cases) {
        StoreGrid g(rows);
        g.grid.setCheckedCell("2, 3");
        g.grid.setCol(c.col);
        (g.grid.*c.command)();
        EXPECT_EQ(dump(g.grid), c.expected) << c.name;
    }
}

TEST(DataGridStore, SelectAllThenEmptyKeepsHeaderAndIds)
{
    StoreGrid g;
    g.grid.selectAll();
    EXPECT_EQ(g.grid.Col(), 2);
    EXPECT_EQ(g.grid.Row(), 3);
    // The block starts at column 1, row 1, which is what keeps the header and the ids out of the
    // emptying below.
    EXPECT_EQ(g.grid.Selection(), (TGridRect { 1, 1, 2, 3 }));
    g.grid.deleteCellContent();
    EXPECT_EQ(dump(g.grid), QStringList({ "id|code|name", "1||", "2||", "3||" }));
}

// A read-only grid's range stays on cell (0, 0) until select-all: a fixed
// cell, which no range command empties.
TEST(DataGridStore, EmptyingBeforeAnyRangeTouchesNoCell)
{
    StoreGrid g;
    g.grid.deleteCellContent();
    g.grid.cutCell();
    EXPECT_EQ(dump(g.grid), kRows);
    // Freeing the range is the second way to have no block, and the same two commands must again
    // leave the cells alone.
    g.grid.selectFree();
    g.grid.deleteCellContent();
    g.grid.cutCell();
    EXPECT_EQ(dump(g.grid), kRows);
}

TEST(DataGridStore, DeleteCellMovesCellsUpWithinTheColumns)
{
    StoreGrid g({ "id|a|b|c", "1|a1|b1|c1", "2|a2|b2|c2", "3|a3|b3|c3", "4|a4|b4|c4" });
    // A taller selection takes rows and columns from the mouse range.
    g.grid.setSelection({ 1, 1, 1, 2 });
    g.grid.CurrentCol1 = 2;
    g.grid.CurrentCol2 = 3;
    g.grid.CurrentRow1 = 1;
    g.grid.CurrentRow2 = 2;
    g.grid.deleteCell();
    // Rows 1 and 2 are taken out of columns 2 and 3 alone: b3 and c3 move up to row 1, b4 and c4
    // to row 2, and rows 3 and 4 are left empty there. Column 1 and the number of rows stay as
    // they were.
    EXPECT_EQ(dump(g.grid), QStringList({ "id|a|b|c", "1|a1|b3|c3", "2|a2|b4|c4", "3|a3||", "4|a4||" }));
    // A one-row selection deletes that row within its own columns.
    g.grid.setSelection({ 1, 2, 1, 2 });
    g.grid.deleteCell();
    EXPECT_EQ(dump(g.grid), QStringList({ "id|a|b|c", "1|a1|b3|c3", "2|a3|b4|c4", "3|a4||", "4|||" }));
}

TEST(DataGridStore, ChangeColWidthTogglesAThinTopRow)
{
    StoreGrid g;
    // The toggle starts from a grid without fixed rows; the first call adds the thin row and fixes
    // it.
    g.grid.setFixedRows(0);
    g.grid.setRowHeights(0, 18);
    g.grid.changeColWidth();
    EXPECT_EQ(g.grid.FixedRows(), 1);
    EXPECT_EQ(dump(g.grid), QStringList({ "||", "id|code|name", "1|a|A", "2|b|B", "3|c|C" }));
    EXPECT_EQ(g.grid.RowHeights(0), 5);
    // Here the height moves down with its row, unlike insertRow, which leaves heights at their row
    // numbers.
    EXPECT_EQ(g.grid.RowHeights(1), 18);
    g.grid.changeColWidth();
    EXPECT_EQ(g.grid.FixedRows(), 0);
    EXPECT_EQ(dump(g.grid), kRows);
    // The second call takes the thin row away again and brings back both the cells and the old
    // height.
    EXPECT_EQ(g.grid.RowHeights(0), 18);
}

TEST(DataGridStore, LoadXmlDataTableReadsAsFarAsTheGridReaches)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<table>"
        "<tr height='30'><td width='40'>h0</td><td width='x'>h1</td><td width='70'>h2</td></tr>"
        "<tr height='25'><td>a</td><td>b</td><td>c</td><td>ignored</td></tr>"
        "<tr><td>only</td></tr>"
        "<tr><td>beyond</td></tr>"
        "</table>"));
    TJStringDataGrid grid;
    grid.setRowColCount(2, 3);
    grid.setRowCount(4);
    // The table gives "x" as the width of column 1, which is no number, so this 55 must survive
    // the load.
    grid.setColWidths(1, 55);
    // The last table row has a single cell, so this text must be cleared, not left over from
    // before.
    grid.setCells(2, 3, "old");
    grid.loadXmlDataTable(doc.child("table"));
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(dump(grid), QStringList({ "h0|h1|h2", "a|b|c", "only||", "beyond||" }));
    EXPECT_EQ(grid.RowHeights(0), 30);
    EXPECT_EQ(grid.RowHeights(1), 25);
    // The third table row names no height, and the row keeps its default.
    EXPECT_EQ(grid.RowHeights(2), 21);
    EXPECT_EQ(grid.ColWidths(0), 40);
    EXPECT_EQ(grid.ColWidths(1), 55);
    EXPECT_EQ(grid.ColWidths(2), 70);
}

TEST(DataGridStore, PasteFromTheCurrentCell)
{
    struct Case {
        const char* name;
        QString text;
        int col, row;
        QStringList expected;
    };
    const QStringList rows { "id|a|b", "1|a1|b1", "2|a2|b2", "3|a3|b3", "4|a4|b4", "5|a5|b5" };
    // Lines end with "\r\n" or "\r", and a final line end opens no further line. So "m\r\n\r\n" is
    // two lines, "m" and an empty one, and the second empties the cell below. A tab splits a line
    // into pieces, and an empty piece empties its cell. Extra lines add rows, while extra pieces
    // are dropped: "p\tq\tr" at the last column stores just "p".
    const Case cases[] = {
        { "two lines at row 5 of 6 add a row", "x\ty\r\nz\tw\r\n", 1, 5,
            { "id|a|b", "1|a1|b1", "2|a2|b2", "3|a3|b3", "4|a4|b4", "5|x|y", "|z|w" } },
        { "pieces beyond the last column dropped, no column added", "p\tq\tr", 2, 1,
            { "id|a|b", "1|a1|p", "2|a2|b2", "3|a3|b3", "4|a4|b4", "5|a5|b5" } },
        { "an empty first piece empties the current cell", "\tv", 1, 2,
            { "id|a|b", "1|a1|b1", "2||v", "3|a3|b3", "4|a4|b4", "5|a5|b5" } },
        { "an empty last piece empties its cell", "v\t\r", 1, 2,
            { "id|a|b", "1|a1|b1", "2|v|", "3|a3|b3", "4|a4|b4", "5|a5|b5" } },
        { "a block keeps its columns, empty edge cells included", "\tq\r\t\rp\t\r", 1, 2,
            { "id|a|b", "1|a1|b1", "2||q", "3||", "4|p|", "5|a5|b5" } },
        { "trailing empty line empties its cell", "m\r\n\r\n", 1, 3,
            { "id|a|b", "1|a1|b1", "2|a2|b2", "3|m|b3", "4||b4", "5|a5|b5" } },
        { "empty text empties the current cell", "", 2, 4,
            { "id|a|b", "1|a1|b1", "2|a2|b2", "3|a3|b3", "4|a4|", "5|a5|b5" } },
    };
    for (const Case& c : cases) {
        StoreGrid g(rows);
        g.grid.setCol(c.col);
        g.grid.setRow(c.row);
        QApplication::clipboard()->setText(c.text);
        g.grid.pasteCell();
        EXPECT_EQ(dump(g.grid), c.expected) << c.name;
    }
}

TEST(DataGridStore, PasteWithoutTextChangesNothing)
{
    // The clipboard takes ownership of the data passed to setMimeData, so neither object is
    // deleted here.
    auto* bytes = new QMimeData;
    bytes->setData("application/octet-stream", "x");
    // Copied files: addresses, but no text.
    auto* files = new QMimeData;
    files->setUrls({ QUrl::fromLocalFile("/tmp/a.txt") });
    for (QMimeData* data : { bytes, files }) {
        StoreGrid g;
        QApplication::clipboard()->setMimeData(data);
        g.grid.pasteCell();
        EXPECT_EQ(dump(g.grid), kRows) << data->formats().join(',').toStdString();
    }
}

TEST(DataGridStore, CopyFormsUseTheirRanges)
{
    StoreGrid g({ "id|a|b|c", "1|a1|b1|c1", "2|a2|b2|c2" });
    // The mouse range (edit forms) and the selection (read-only forms) differ.
    g.grid.setSelection({ 2, 1, 3, 2 });
    // The corners are given from bottom left to top right, so the copy has to sort them: columns 1
    // to 2, rows 1 to 2.
    g.grid.CurrentCol1 = 1;
    g.grid.CurrentRow1 = 2;
    g.grid.CurrentCol2 = 2;
    g.grid.CurrentRow2 = 1;
    struct Case {
        void (TJStringDataGrid::*copy)();
        QString expected;
    };
    // The editing forms end a row with "\r", the read-only forms with "\r\n". The JSON forms take
    // a row's first cell as key and the second as value, with a comma between pairs and none after
    // the last.
    const Case cases[] = {
        { &TJStringDataGrid::copyCellEditing, "a1\tb1\ra2\tb2\r" },
        { &TJStringDataGrid::copyCellReadOnly, "b1\tc1\r\nb2\tc2\r\n" },
        { &TJStringDataGrid::copyCellAsJsonEditing, "\"a1\":\"b1\",\r\n\"a2\":\"b2\"" },
        { &TJStringDataGrid::copyCellAsJsonReadOnly, "\"b1\":\"c1\",\r\n\"b2\":\"c2\"" },
    };
    for (const Case& c : cases) {
        // Cleared first, so a command that copies nothing cannot pass on the text of the case
        // before.
        QApplication::clipboard()->clear();
        (g.grid.*c.copy)();
        EXPECT_EQ(QApplication::clipboard()->text(), c.expected);
    }
    g.grid.cutCell();
    EXPECT_EQ(QApplication::clipboard()->text(), "a1\tb1\ra2\tb2\r");
    // The cut follows the mouse range: column 3 keeps c1 and c2 although the selection covers it.
    EXPECT_EQ(dump(g.grid), QStringList({ "id|a|b|c", "1|||c1", "2|||c2" }));
}
