#pragma once

// Presses on a grid as the mouse gives them, and what a popup offers: the
// helpers every popup and gesture test shares.
#include "controls/UnitDataGrid.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>

namespace gridtest {

// A right press and the popup it asks for, as the mouse gives them: the
// press, the menu request, the release.
inline void rightPressForPopup(TJStringDataGrid& g, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    ASSERT_TRUE(g.viewport()->rect().contains(pos)) << pos.x() << "," << pos.y();
    const QPoint global = g.viewport()->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::RightButton, Qt::RightButton, mods);
    QApplication::sendEvent(g.viewport(), &press);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, global, mods);
    QApplication::sendEvent(g.viewport(), &menu);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::RightButton, Qt::NoButton, mods);
    QApplication::sendEvent(g.viewport(), &release);
}

// A left press and release on one point, with the modifiers held.
inline void leftClick(TJStringDataGrid& g, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPoint global = g.viewport()->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(g.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(g.viewport(), &release);
}

// The items an open popup offers: shown and enabled.
inline QStringList offered(const QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled())
            out << a->text();
    return out;
}

// Chooses the item of an open popup as the user can: an item not offered
// does nothing. False when the popup is not open or has no such item.
inline bool chooseOffered(QMenu* menu, const QString& text)
{
    if (!menu->isVisible())
        return false;
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == text)
            chosen = a;
    if (chosen && chosen->isVisible() && chosen->isEnabled())
        chosen->trigger();
    menu->hide();
    return chosen != nullptr;
}

// The mouse range the range commands act on, as (left, top, right, bottom)
// in rising order.
inline TGridRect mouseRange(const TJStringDataGrid& g)
{
    return TGridRect { std::min(g.CurrentCol1, g.CurrentCol2), std::min(g.CurrentRow1, g.CurrentRow2),
        std::max(g.CurrentCol1, g.CurrentCol2), std::max(g.CurrentRow1, g.CurrentRow2) };
}

} // namespace gridtest
