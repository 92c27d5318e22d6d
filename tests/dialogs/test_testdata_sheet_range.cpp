// The page's own 测试数据 sheet takes Delete, Ctrl+X and Ctrl+V. After 全选,
// a press on a cell or an arrow key makes that cell the one they act on: the
// records the user has left keep their values.
#include "DialogFixture.h"

#include "common/TestSupport.h"
#include "controls/UnitDataGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>

namespace {

class TestDataSheetRangeTest : public DialogTest {
protected:
    static QStringList row(const TJStringDataGrid* g, int r)
    {
        QStringList cells;
        for (int c = 0; c < g->ColCount(); ++c)
            cells << g->Cells(c, r);
        return cells;
    }
};

TEST_F(TestDataSheetRangeTest, AfterSelectAllTheKeysActOnTheCellMovedTo)
{
    // The sheet: rows 0 and 1 the field names and codes, row 2 the first
    // record, row 3 李四's; column 2 is 用户名, column 4 部门.
    enum class Move { pressOnLiSiName, arrowUp };
    const QString held = QStringLiteral("王七\t3");
    const struct {
        const char* name;
        bool selectAllFirst;
        Move move;
        std::pair<int, Qt::KeyboardModifiers> command;
        QPoint moved; // the current cell after the move
        std::vector<std::pair<QPoint, QString>> changed; // cells of rows 2 and 3
        QString clipboard; // after the command; empty: unchanged
    } cases[] = {
        { "Ctrl+A, press, Delete", true, Move::pressOnLiSiName, { Qt::Key_Delete, Qt::NoModifier }, { 2, 3 },
            { { { 2, 3 }, "" } }, "" },
        { "Ctrl+A, press, Ctrl+X", true, Move::pressOnLiSiName, { Qt::Key_X, Qt::ControlModifier }, { 2, 3 },
            { { { 2, 3 }, "" } }, "李四\r" },
        { "Ctrl+A, press, Ctrl+V", true, Move::pressOnLiSiName, { Qt::Key_V, Qt::ControlModifier }, { 2, 3 },
            { { { 2, 3 }, "王七" }, { { 3, 3 }, "3" } }, "" },
        { "press, Delete", false, Move::pressOnLiSiName, { Qt::Key_Delete, Qt::NoModifier }, { 2, 3 },
            { { { 2, 3 }, "" } }, "" },
        // Select-all leaves the current cell on the last record's 部门.
        { "Ctrl+A, Up, Delete", true, Move::arrowUp, { Qt::Key_Delete, Qt::NoModifier }, { 4, 2 },
            { { { 4, 2 }, "" } }, "" },
        { "Ctrl+A, Up, Ctrl+X", true, Move::arrowUp, { Qt::Key_X, Qt::ControlModifier }, { 4, 2 },
            { { { 4, 2 }, "" } }, "10\r" },
    };
    TFormMain& w = openDemoProject();
    ASSERT_TRUE(testsupport::showActive(w));
    showTableTestData(w, 101);
    TJStringDataGrid* page = w.gridDbTestData;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.findChild<QToolButton*>(QStringLiteral("ToolButton8"))->click(); // 刷新
        ASSERT_EQ(row(page, 3), QStringList({ "", "2", "李四", "2", "20" }));
        QList<QStringList> expected = { row(page, 2), row(page, 3) };
        ASSERT_EQ(expected[0][4], "10");
        for (const auto& [cell, value] : c.changed)
            expected[cell.y() - 2][cell.x()] = value;
        QApplication::clipboard()->setText(held);
        page->setFocus();
        if (c.selectAllFirst)
            QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
        if (c.move == Move::pressOnLiSiName) {
            const QRect cell = page->CellRect(2, 3);
            ASSERT_FALSE(cell.isEmpty());
            QTest::mouseClick(page->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        } else {
            QTest::keyClick(page, Qt::Key_Up);
        }
        ASSERT_EQ(QPoint(page->Col(), page->Row()), c.moved);
        QTest::keyClick(page, Qt::Key(c.command.first), c.command.second);

        EXPECT_EQ(row(page, 2), expected[0]);
        EXPECT_EQ(row(page, 3), expected[1]);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard.isEmpty() ? held : c.clipboard);
    }
}

} // namespace
