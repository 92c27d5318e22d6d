// Where a right press lands on the library window's field grid decides what
// its popup offers: a press on a row makes that row current and offers the
// row commands, a press on a cell also the cell commands, and a press below
// the last row, on the caption row or on the index grid (whose menu acts on
// the field grid) offers only 添加 and 全选.
#include "BusinessWindowFixture.h"
#include "controls/GridPressSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {

using gridtest::offered;
using gridtest::rightPressForPopup;

enum class Where { cell, rightOfLastColumn, belowLastRow, captionRow };

QStringList names(const TJStringDataGrid& g)
{
    QStringList out;
    for (int r = 1; r < g.RowCount(); ++r)
        out << g.Cells(2, r);
    return out;
}

} // namespace

// 销售单's fields with 编号 current: 删除 after a press on 下单日期's row,
// its blank strip right of the last column included, deletes 下单日期; after
// a press that hits no row of the field grid it is not offered and nothing
// is deleted. The menu opens where the press landed.
TEST_F(BusinessWindow, TheFieldGridsPopupActsOnTheRowPressed)
{
    struct Case {
        const char* name;
        bool onIndexGrid;
        Where where;
        QStringList offers;
        bool deletes;
    };
    const QStringList all { "添加", "插入", "删除", "上移", "下移", "剪切", "复制", "复制为json串", "粘贴",
        "全选", "本列选中", "本列不选", "本列反选" };
    const QStringList rowOnly { "添加", "插入", "删除", "上移", "下移", "全选" };
    const QStringList noRow { "添加", "全选" };
    const Case cases[] = {
        { "下单日期's name", false, Where::cell, all, true },
        { "right of 下单日期's last column", false, Where::rightOfLastColumn, rowOnly, true },
        { "below the last field", false, Where::belowLastRow, noRow, false },
        { "the caption row", false, Where::captionRow, noRow, false },
        { "a cell of the index grid", true, Where::cell, noRow, false },
    };
    TFormBusinessDb& f = open();
    ASSERT_TRUE(testsupport::showActive(f));
    auto* menu = f.findChild<QMenu*>(QStringLiteral("PopupMenuFieldGrid"));
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(QStringLiteral("销售单"));
        TJStringDataGrid& g = *f.grid;
        const QStringList before = names(g);
        ASSERT_EQ(before.value(2), QStringLiteral("下单日期"));
        // The columns narrowed as a user drags their borders, so that every
        // row ends in a blank strip.
        for (int col = 3; col < g.ColCount(); ++col)
            g.setColWidths(col, 4);
        // The page shown anew takes its place once its layout has run.
        QRect last;
        ASSERT_TRUE(testsupport::waitFor([&] {
            last = g.CellRect(g.ColCount() - 1, g.RowCount() - 1);
            return !last.isEmpty() && last.right() + 20 < g.viewport()->width()
                && last.bottom() + 20 < g.viewport()->height();
        })) << last.right()
            << "," << last.bottom() << " in " << g.viewport()->width() << "x" << g.viewport()->height();
        g.setRow(1);
        f.PageControl->setCurrentIndex(c.onIndexGrid ? 1 : 0);
        TJStringDataGrid& pressed = c.onIndexGrid ? *f.gridIndex : g;
        QPoint at;
        switch (c.where) {
        case Where::cell: at = pressed.CellRect(2, 1 + (c.onIndexGrid ? 0 : 2)).center(); break;
        case Where::rightOfLastColumn: at = { last.right() + 20, g.CellRect(2, 3).center().y() }; break;
        case Where::belowLastRow: at = { g.CellRect(2, 1).center().x(), last.bottom() + 20 }; break;
        case Where::captionRow: at = g.CellRect(2, 0).center(); break;
        }
        rightPressForPopup(pressed, at);
        ASSERT_TRUE(menu->isVisible());
        // Where it fits on the screen.
        const QPoint global = pressed.viewport()->mapToGlobal(at);
        if (menu->screen()->availableGeometry().contains(QRect(global, menu->size()))) {
            EXPECT_EQ(menu->pos(), global);
        }
        EXPECT_EQ(offered(menu), c.offers);
        EXPECT_EQ(g.Row(), c.deletes ? 3 : 1);
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("删除"))
                a->trigger();
        menu->hide();
        QStringList after = before;
        if (c.deletes)
            after.removeAt(2);
        EXPECT_EQ(names(g), after);
        // The next case reads the fields again: a deleted row is given up.
        if (c.deletes)
            dialogs.answerYes();
    }
}
