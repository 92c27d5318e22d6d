#include "common/TestSupport.h"

#include "platform/UserSettings.h"

#include <ctime>

namespace testsupport {

bool showActive(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, kWaitMs))
        return false;
    window.raise();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window, kWaitMs);
}

QString dataDir()
{
    return QStringLiteral(PM_TEST_DATA_DIR);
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
