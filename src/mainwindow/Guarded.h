#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <exception>

// Runs a command of a menu item, button or double-click so that nothing it
// meets escapes into the event loop: what it throws is shown in an error box.
template <typename F> void guarded(F&& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        Dialogs::error(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Dialogs::error(QStringLiteral("未知错误"));
    }
}
