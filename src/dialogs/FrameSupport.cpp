/*
 * Places windows, asks before edits are dropped, turns exceptions into message boxes and builds
 * button rows for dialogs. The functions keep no state between calls and work on the widget or
 * grid passed in. A caller can hold one gridTexts result, compare it with a later one and give the
 * outcome to mayDiscard.
 */
#include "dialogs/FrameSupport.h"

#include "controls/UnitDataGrid.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <exception>

namespace framesupport {

bool mayDiscard(bool changed)
{
    return !changed || Dialogs::askYesNo(QStringLiteral("确定要放弃修改吗？"));
}

QStringList gridTexts(const TJStringDataGrid& grid)
{
    // The size leads the list because the texts alone are ambiguous: cells "a", "b" in one row
    // start with 2, 1, but in one column with 1, 2.
    QStringList texts { QString::number(grid.ColCount()), QString::number(grid.RowCount()) };
    texts.reserve(2 + qsizetype(grid.ColCount()) * grid.RowCount());
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col)
            texts.append(grid.Cells(col, row));
    return texts;
}

void readOnlyGrid(TJStringDataGrid& grid)
{
    grid.refuseChanges();
}

void centreOnScreen(QWidget& w)
{
    if (QScreen* screen = w.screen())
        w.move(screen->availableGeometry().center() - w.rect().center());
}

void centreOnParent(QWidget& w)
{
    QWidget* parent = w.parentWidget() ? w.parentWidget()->window() : nullptr;
    if (!parent) {
        centreOnScreen(w);
        return;
    }
    w.move(parent->frameGeometry().center() - w.rect().center());
}

int currentDataRow(const TJStringDataGrid* grid)
{
    if (!grid)
        return -1;
    const int row = grid->Row();
    // With one fixed row and three rows in all, rows 1 and 2 pass, while 0 and 3 give -1.
    return row >= grid->FixedRows() && row < grid->RowCount() ? row : -1;
}

bool guarded(const std::function<bool()>& step)
{
    try {
        return step();
    } catch (const std::exception& e) {
        Dialogs::message(QString::fromUtf8(e.what()));
    }
    return false;
}

QHBoxLayout* buttonRow(QWidget* owner, std::initializer_list<RowButton> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const RowButton& b : buttons) {
        // RowButton::button is a reference, so this fills the caller's own pointer.
        b.button = new QPushButton(QString::fromUtf8(b.caption), owner);
        b.button->setObjectName(QLatin1String(b.objectName));
        b.button->setAutoDefault(false);
        row->addWidget(b.button);
    }
    return row;
}

QHBoxLayout* saveButtonRow(QWidget* owner, QPushButton*& ok, QPushButton*& apply, QPushButton*& cancel)
{
    return buttonRow(owner,
        { { ok, "ButtonOk", "提交" }, { apply, "ButtonApplcation", "应用" },
            { cancel, "ButtonCancel", "取消" } });
}

} // namespace framesupport
