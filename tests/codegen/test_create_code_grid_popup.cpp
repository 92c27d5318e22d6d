// Where a right press lands on the table grid decides what its popup offers:
// the column commands act on the current cell's column and are offered after
// a press on a cell; 全选 and 全不选 act on every check column and are offered
// wherever the press landed. The menu opens where the press landed.
#include "CreateCodeFixture.h"
#include "controls/GridPressSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

using namespace codegentest;

namespace {

using gridtest::offered;
using gridtest::rightPressForPopup;

enum class Where { cell, rightOfLastColumn, belowLastRow, captionRow };

// The 生成 and 新建 columns, one "生成新建" pair a row.
QStringList ticks(const TJStringDataGrid& g)
{
    QStringList out;
    for (int r = 1; r < g.RowCount(); ++r)
        out << g.Cells(4, r) + g.Cells(5, r);
    return out;
}

} // namespace

// With 新建 current on the first row, 本列反选 after a press on a cell of 生成
// inverts 生成; after a press off the cells or on the caption row it is not
// offered and no column changes, while 全选 is offered and ticks every check
// column.
TEST_F(CreateCodeTest, TheTableGridsPopupActsOnTheColumnPressed)
{
    struct Case {
        const char* name;
        Where where;
        QStringList offers;
        bool inverts;
    };
    const QStringList all { "本列选中", "本列不选", "本列反选", "全选", "全不选" };
    const QStringList none { "全选", "全不选" };
    const Case cases[] = {
        { "生成 of the last row", Where::cell, all, true },
        { "right of the last row's last column", Where::rightOfLastColumn, none, false },
        { "below the last row", Where::belowLastRow, none, false },
        { "the caption row", Where::captionRow, none, false },
    };
    openDemoProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launch([&c](TFormCreateCode& d) {
            ASSERT_TRUE(testsupport::showActive(d));
            TJStringDataGrid& g = *d.gridDb;
            const QStringList before = ticks(g);
            ASSERT_TRUE(before.contains(QStringLiteral("NY")));
            const QRect last = g.CellRect(g.ColCount() - 1, g.RowCount() - 1);
            ASSERT_LT(last.right() + 20, g.viewport()->width());
            ASSERT_LT(last.bottom() + 20, g.viewport()->height());
            g.setCol(5);
            g.setRow(1);
            const int lastRow = g.RowCount() - 1;
            QPoint at;
            switch (c.where) {
            case Where::cell: at = g.CellRect(4, lastRow).center(); break;
            case Where::rightOfLastColumn: at = { last.right() + 20, last.center().y() }; break;
            case Where::belowLastRow: at = { g.CellRect(4, 1).center().x(), last.bottom() + 20 }; break;
            case Where::captionRow: at = g.CellRect(4, 0).center(); break;
            }
            rightPressForPopup(g, at);
            QMenu* menu = d.PopupMenuFieldGrid;
            ASSERT_TRUE(menu->isVisible());
            // Where it fits on the screen.
            const QPoint global = g.viewport()->mapToGlobal(at);
            if (menu->screen()->availableGeometry().contains(QRect(global, menu->size()))) {
                EXPECT_EQ(menu->pos(), global);
            }
            EXPECT_EQ(offered(menu), c.offers);
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("本列反选"))
                    a->trigger();
            menu->hide();
            QStringList after = before;
            if (c.inverts)
                for (QString& pair : after)
                    pair[0] = pair[0] == QLatin1Char('Y') ? QLatin1Char('N') : QLatin1Char('Y');
            EXPECT_EQ(ticks(g), after);

            rightPressForPopup(g, at);
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("全选"))
                    a->trigger();
            menu->hide();
            EXPECT_EQ(ticks(g), QStringList(before.size(), QStringLiteral("YY")));
        });
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}
