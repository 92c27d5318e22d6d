#pragma once

#include <functional>

class QWidget;

// What the two dialog frames do alike.
namespace framesupport {

// Centres `w` on its screen (the frames are centred on the desktop).
void centreOnScreen(QWidget& w);
// Runs `step` (a save, a load on show), turning an exception into a message
// box, so that none crosses the event loop; false when it threw or answered
// false.
bool guarded(const std::function<bool()>& step);

} // namespace framesupport
