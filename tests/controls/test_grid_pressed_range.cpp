// In every grid, whatever its mode, the block the grid shows and the range
// Delete, cut and the edit-form copy act on are one: a press of either button
// on a cell makes that cell both, Shift with a press or an arrow stretches
// both from the anchor, a plain arrow collapses both, and a right press inside
// a block keeps it for the popup.
#include "GridPressSupport.h"
#include "GridTestSupport.h"
#include "service/UnitFunction.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using gridtest::dump;
using gridtest::fill;
using gridtest::leftClick;
using gridtest::mouseRange;
using gridtest::rightPressForPopup;

namespace {

// The routes by which a grid reaches its state: edit calls setEditing(true) and stays there, view
// never calls it, and leftEdit turns it on before the cells are filled and off again afterwards.
enum class Mode { edit, view, leftEdit };

class GridPressedRange : public ::testing::TestWithParam<Mode> {
public:
    void SetUp() override
    {
        // The global outlives this fixture while function does not, so the old pointer is kept and
        // TearDown puts it back; otherwise it would be left pointing at a destroyed member.
        previous = FormFunction;
        FormFunction = &function;
        grid.resize(500, 300);
        if (GetParam() != Mode::view)
            grid.setEditing(true);
        grid.setRowColCount(2, 4);
        fill(grid, { "id|code|name|note", "1|a|A|x", "2|b|B|y", "3|c|C|z" });
        grid.setFixedRows(1);
        grid.setColWidths(0, 0);
        // A layout that only shows, after the editor had set its grid up.
        if (GetParam() == Mode::leftEdit) {
            // Comes after the filling and the fixed row, so that whatever editing mode set up on
            // the way is already in place.
            grid.setEditing(false);
            grid.setOptions(grid.Options() & ~TGridOptions(goEditing));
        }
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
    }
    void TearDown() override { FormFunction = previous; }

    // Column first, then row, both counted from 0 with the header as row 0, so at(2, 1) is the
    // cell holding A.
    QPoint at(int col, int row) const { return grid.CellRect(col, row).center(); }

    TFormFunction function;
    TFormFunction* previous = nullptr;
    TJStringDataGrid grid;
};

TEST_P(GridPressedRange, DeleteAndCutActOnTheBlockTheLastPressOrKeyMade)
{
    const struct {
        const char* name;
        std::function<void(GridPressedRange&)> gesture;
        // Left, Top, Right, Bottom, so { 1, 3, 1, 3 } is the single cell in column 1, row 3.
        TGridRect block;
        QStringList after; // Delete
    } cases[] = {
        { "click a, right press B",
            [](GridPressedRange& t) {
                leftClick(t.grid, t.at(1, 1));
                // B lies outside the block made by the click, so the block moves: B alone is
                // emptied and a keeps its text.
                rightPressForPopup(t.grid, t.at(2, 2));
            },
            { 2, 2, 2, 2 }, { "id|code|name|note", "1|a|A|x", "2|b||y", "3|c|C|z" } },
        { "click a, Shift+click B",
            [](GridPressedRange& t) {
                leftClick(t.grid, t.at(1, 1));
                leftClick(t.grid, t.at(2, 2), Qt::ShiftModifier);
            },
            { 1, 1, 2, 2 }, { "id|code|name|note", "1|||x", "2|||y", "3|c|C|z" } },
        { "click a, Shift+Down, Shift+Right",
            [](GridPressedRange& t) {
                leftClick(t.grid, t.at(1, 1));
                // The anchor stays at column 1, row 1 while the far corner goes to row 2 and then
                // to column 2, which gives the same block as the Shift+click above.
                QTest::keyClick(&t.grid, Qt::Key_Down, Qt::ShiftModifier);
                QTest::keyClick(&t.grid, Qt::Key_Right, Qt::ShiftModifier);
            },
            { 1, 1, 2, 2 }, { "id|code|name|note", "1|||x", "2|||y", "3|c|C|z" } },
        { "click a, Shift+Down, Down",
            [](GridPressedRange& t) {
                leftClick(t.grid, t.at(1, 1));
                QTest::keyClick(&t.grid, Qt::Key_Down, Qt::ShiftModifier);
                // The plain arrow starts from row 2, which Shift+Down reached, and not from the
                // anchor, so the block ends up on row 3.
                QTest::keyClick(&t.grid, Qt::Key_Down);
            },
            { 1, 3, 1, 3 }, { "id|code|name|note", "1|a|A|x", "2|b|B|y", "3||C|z" } },
        { "click a, Shift+click B, right press A inside",
            [](GridPressedRange& t) {
                leftClick(t.grid, t.at(1, 1));
                leftClick(t.grid, t.at(2, 2), Qt::ShiftModifier);
                rightPressForPopup(t.grid, t.at(2, 1));
            },
            { 1, 1, 2, 2 }, { "id|code|name|note", "1|||x", "2|||y", "3|c|C|z" } },
        { "Ctrl+A, right press B inside",
            [](GridPressedRange& t) {
                // The full block begins at column 1, row 1; the header and the id column stay out
                // of it, so the ids survive Delete.
                QTest::keyClick(&t.grid, Qt::Key_A, Qt::ControlModifier);
                rightPressForPopup(t.grid, t.at(2, 3));
            },
            { 1, 1, 3, 3 }, { "id|code|name|note", "1|||", "2|||", "3|||" } },
        { "Ctrl+A, click b",
            [](GridPressedRange& t) {
                QTest::keyClick(&t.grid, Qt::Key_A, Qt::ControlModifier);
                leftClick(t.grid, t.at(1, 2));
            },
            { 1, 2, 1, 2 }, { "id|code|name|note", "1|a|A|x", "2||B|y", "3|c|C|z" } },
        { "click b, right press on the header",
            [](GridPressedRange& t) {
                leftClick(t.grid, t.at(1, 2));
                rightPressForPopup(t.grid, t.at(2, 0));
            },
            { 1, 2, 1, 2 }, { "id|code|name|note", "1|a|A|x", "2||B|y", "3|c|C|z" } },
    };
    const QStringList original = dump(grid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(grid, original);
        grid.setFixedRows(1);
        grid.setRow(1);
        // Column 3 lies outside every expected block but that of Ctrl+A, so a click that failed to
        // move the current cell would show in the comparison.
        grid.setCol(3);
        c.gesture(*this);
        EXPECT_EQ(grid.Selection(), c.block);
        EXPECT_EQ(mouseRange(grid), c.block);
        // Neighbouring cases can expect the same text, so a marker goes in first; a copy that did
        // nothing would otherwise pass on what the case before had left.
        QApplication::clipboard()->setText(QStringLiteral("held"));
        grid.copyCellEditing();
        QString copied;
        for (int r = c.block.Top; r <= c.block.Bottom; ++r) {
            QStringList line;
            for (int col = c.block.Left; col <= c.block.Right; ++col)
                line << grid.Cells(col, r);
            // TAB between cells and CR after each row, the last included: { 1, 1, 2, 2 } gives a
            // TAB A CR b TAB B CR. It must be read before Delete empties the cells.
            copied += line.join('\t') + '\r';
        }
        EXPECT_EQ(QApplication::clipboard()->text(), copied);
        QTest::keyClick(&grid, Qt::Key_Delete);
        EXPECT_EQ(dump(grid), c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, GridPressedRange,
    ::testing::Values(Mode::edit, Mode::view, Mode::leftEdit),
    [](const ::testing::TestParamInfo<Mode>& info) {
        return info.param == Mode::edit ? std::string("EditMode")
            : info.param == Mode::view  ? std::string("WithoutEditMode")
                                        : std::string("EditModeLeft");
    });

} // namespace
