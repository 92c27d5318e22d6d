#include "common/TestSupport.h"

#include "platform/Dialogs.h"
#include "platform/UserSettings.h"

#include <QDeadlineTimer>
#include <QWindow>
#include <ctime>

namespace testsupport {

bool showActive(QWidget& window)
{
    // A window hidden a moment before (a dialog that a test's driver held)
    // can be mapped again before the window manager has seen it withdrawn, and
    // it then stays unmapped: such a window is shown as a new one.
    if (!window.isVisible() && window.windowHandle() && window.windowHandle()->handle())
        window.windowHandle()->destroy();
    QDeadlineTimer deadline(kWaitMs);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, kWaitMs))
        return false;
    // A window manager still busy with another window (one just closed hands
    // the focus back to the window below it) can pass over a request to
    // activate this one, or undo it: ask again until this one is active.
    do {
        window.raise();
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window, 500))
            return true;
    } while (!deadline.hasExpired());
    return false;
}

QString dataDir()
{
    return QStringLiteral(PM_TEST_DATA_DIR);
}

QStringList noticeBoxes(const ScriptedDialogs& dialogs)
{
    QStringList shown;
    for (const DialogCall& c : dialogs.calls())
        shown << (c.kind == Dialogs::Kind::Warning ? QStringLiteral("warning:") : QStringLiteral("other:"))
                + c.text;
    return shown;
}

ScopedUserSettings::ScopedUserSettings()
{
    UserSettings::setRoot(m_dir.path());
}

ScopedUserSettings::~ScopedUserSettings()
{
    UserSettings::setRoot(QString());
}

ScopedTimeZone::ScopedTimeZone(const char* zone)
    : m_had(qEnvironmentVariableIsSet("TZ"))
    , m_old(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_had)
        qputenv("TZ", m_old);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace testsupport
