#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <ostream>

class ScriptedDialogs;

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Helpers shared by the test programs.
namespace testsupport {

// The folder of hand-written test data (tests/data).
QString dataDir();

// The boxes `dialogs` recorded, each as "warning:<text>" or "other:<text>".
QStringList noticeBoxes(const ScriptedDialogs& dialogs);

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

// Sets the process's time zone (TZ) for the lifetime of the object. Whether
// the zone took effect shows in QTimeZone::systemTimeZoneId().
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

// Shows a window and waits until the window manager has made it the active
// one, as it is before a user types or clicks: keys, focus-dependent painting
// and the clipboard's owner window are then those the user meets. Under load
// a window manager activates a newly mapped window only some time after it
// is exposed.
[[nodiscard]] bool showActive(QWidget& window);

// How long a test waits for a condition that a window manager or another
// thread brings about. Generous: a machine running many desktops at once can
// take seconds, and a wait ends as soon as its condition holds.
inline constexpr int kWaitMs = 30000;

// Waits for the condition while processing events, up to kWaitMs.
template <typename Condition> [[nodiscard]] bool waitFor(Condition condition)
{
    return QTest::qWaitFor(condition, kWaitMs);
}

} // namespace testsupport
