#include "common/TestSupport.h"

#include "platform/UserSettings.h"

namespace testsupport {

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

} // namespace testsupport
