#include "dialogs/FrameSupport.h"

#include "controls/UnitDataGrid.h"
#include "platform/Dialogs.h"

#include <QScreen>
#include <QWidget>
#include <exception>

namespace framesupport {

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

} // namespace framesupport
