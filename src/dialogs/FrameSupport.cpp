#include "dialogs/FrameSupport.h"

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
