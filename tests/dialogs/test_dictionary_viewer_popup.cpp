// Where a right press lands on the dictionary viewer's grid decides what its
// popup offers: 复制 copies cells and is offered after a press on a cell;
// 全选 needs nothing and is offered wherever the press landed.
#include "ListDialogFixture.h"
#include "controls/GridPressSupport.h"

#include "controls/UnitDataGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

using gridtest::offered;
using gridtest::rightPressForPopup;

enum class Where { cell, rightOfLastColumn, belowLastRow, captionRow };

// Chooses the item as the user can: a disabled item does nothing.
void choose(QMenu* menu, const QString& text)
{
    ASSERT_TRUE(menu->isVisible()) << "no popup";
    for (QAction* a : menu->actions())
        if (a->text() == text)
            a->trigger();
    menu->hide();
}

} // namespace

// The viewer on the dictionary sex, with its first entry current: a press on
// the last entry's name makes it current and offers 复制, which after 全选
// copies the entries; a press off the cells offers only 全选, and the
// clipboard keeps what it held.
TEST_F(ListDialogTest, TheDictionaryViewersPopupCopiesOnlyAfterAPressOnACell)
{
    struct Case {
        const char* name;
        Where where;
        QStringList offers;
        bool lastRowCurrent;
    };
    const QStringList all { "复制", "全选" };
    const QStringList noCell { "全选" };
    const Case cases[] = {
        { "the last entry's name", Where::cell, all, true },
        { "right of the last entry", Where::rightOfLastColumn, noCell, true },
        { "below the last entry", Where::belowLastRow, noCell, false },
        { "the caption row", Where::captionRow, noCell, false },
    };
    openDemoProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modal.then(hold());
        launch("TFormShowDictionary", { { "sSelDictCode", "sex" } });
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(testsupport::showActive(*dialog));
        auto* g = dialog->findChild<TJStringDataGrid*>("grid");
        auto* menu = dialog->findChild<QMenu*>("PopupMenuGrid");
        ASSERT_NE(menu, nullptr);
        const int lastRow = g->RowCount() - 1;
        ASSERT_GE(lastRow, 2);
        const QString first = g->Cells(2, 1);
        const QString last = g->Cells(2, lastRow);
        ASSERT_FALSE(first.isEmpty());
        const QRect lastCell = g->CellRect(g->ColCount() - 1, lastRow);
        ASSERT_LT(lastCell.right() + 20, g->viewport()->width());
        ASSERT_LT(lastCell.bottom() + 20, g->viewport()->height());
        g->setRow(1);
        QPoint at;
        switch (c.where) {
        case Where::cell: at = g->CellRect(2, lastRow).center(); break;
        case Where::rightOfLastColumn: at = { lastCell.right() + 20, lastCell.center().y() }; break;
        case Where::belowLastRow: at = { g->CellRect(2, 1).center().x(), lastCell.bottom() + 20 }; break;
        case Where::captionRow: at = g->CellRect(2, 0).center(); break;
        }

        rightPressForPopup(*g, at);
        EXPECT_EQ(offered(menu), c.offers);
        EXPECT_EQ(g->Row(), c.lastRowCurrent ? lastRow : 1);
        choose(menu, QStringLiteral("全选"));
        EXPECT_EQ(g->Selection().Top, 1);
        EXPECT_EQ(g->Selection().Bottom, lastRow);

        QApplication::clipboard()->setText(QStringLiteral("held"));
        rightPressForPopup(*g, at);
        choose(menu, QStringLiteral("复制"));
        const QString copied = QApplication::clipboard()->text();
        if (c.offers.contains(QStringLiteral("复制"))) {
            EXPECT_TRUE(copied.startsWith(g->Cells(1, 1) + '\t' + first + '\t')) << copied.toStdString();
            EXPECT_TRUE(copied.contains(last)) << copied.toStdString();
        } else {
            EXPECT_EQ(copied, QStringLiteral("held"));
        }
        dialog->reject();
        ASSERT_TRUE(closed());
    }
}
