#pragma once

#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Helpers shared by the test programs.
namespace testsupport {

// The folder of hand-written test data (tests/data).
QString dataDir();

// A temporary folder for the user settings store, installed for the lifetime
// of the object and removed afterwards.
class ScopedUserSettings {
public:
    ScopedUserSettings();
    ~ScopedUserSettings();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
