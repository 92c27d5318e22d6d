/*
 * Checks how the client id is made, stored and read back, and how local times become UTC texts.
 * Every fixture test runs on a scratch settings store and a clock fixed at 2022-08-08 14:05:09, so
 * the id a fresh store yields is known beforehand: the first twelve characters of the MD5 of the
 * start time's digits. The time zone test changes the process's zone for each row and moves the
 * same clock.
 */
#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/UserSettings.h"
#include "service/ClientId.h"
#include "service/UnitHttp.h"

#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

class ClientIdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.local = QDateTime(QDate(2022, 8, 8), QTime(14, 5, 9));
        Clock::setInstance(&clock);
    }
    // Withdraws the pointer while the clock still exists; the member is destroyed after TearDown.
    void TearDown() override { Clock::setInstance(nullptr); }

    testsupport::ScopedUserSettings settings;
    FixedClock clock;
};

TEST(Md5Hex, IsTheStandardDigestInUpperCase)
{
    EXPECT_EQ(getMd5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(getMd5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(getMd5Hex("0808140509").size(), 32);
}

TEST_F(ClientIdTest, FirstUseCreatesAnIdFromTheStartTimeAndLaterUsesReadIt)
{
    // The digits are month, day, hour, minute and second of the fixed clock: 08 08 14 05 09. The
    // year takes no part.
    const QString expected = getMd5Hex("0808140509").left(12);
    EXPECT_EQ(getClientIdText(), expected + "\r\n");
    EXPECT_EQ(UserSettings::read(kClientIdKey, "id"), expected);
    // Three days later a newly made id would differ, so an equal result proves that the stored one
    // was read.
    clock.local = clock.local.addDays(3);
    EXPECT_EQ(getClientId(), expected);
}

TEST_F(ClientIdTest, AnIdOfAnotherLengthIsReplacedAndOneOfTwelveKept)
{
    const QString fresh = getMd5Hex("0808140509").left(12);
    const struct {
        QString stored;
        QString expected;
    } cases[] = {
        { "ABCDEF01234", fresh }, // 11 characters
        { "ABCDEF0123456", fresh }, // 13 characters
        { "", fresh },
        { "zzzzzzzzzzzz", "zzzzzzzzzzzz" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(UserSettings::write(kClientIdKey, "id", c.stored));
        EXPECT_EQ(getClientId(), c.expected) << c.stored.toStdString();
        EXPECT_EQ(UserSettings::read(kClientIdKey, "id"), c.expected);
    }
}

TEST_F(ClientIdTest, AStoreThatCannotBeWrittenYieldsWhatWasRead)
{
    QFile blocker(settings.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The root lies below a regular file, so no directory can be created there and the new id
    // cannot be stored. The empty text that was read is returned, not the unsaved id.
    UserSettings::setRoot(settings.path() + "/file/below");
    EXPECT_EQ(getClientIdText(), "\r\n");
    EXPECT_EQ(getClientId(), "");
}

TEST_F(ClientIdTest, UtcTimeTextIsTrueUtcInSummerAndInWinter)
{
    Workspace ws;
    TFormHttp http(ws);
    const struct {
        const char* zone;
        QDateTime local;
        QString expected;
    } cases[] = {
        { "Asia/Shanghai", QDateTime(QDate(2022, 8, 8), QTime(14, 5, 9, 987)), "2022-08-08T06:05:09Z" },
        { "Asia/Shanghai", QDateTime(QDate(2022, 8, 8), QTime(0, 30, 0)), "2022-08-07T16:30:00Z" },
        { "Europe/Berlin", QDateTime(QDate(2022, 8, 8), QTime(14, 5, 9)), "2022-08-08T12:05:09Z" },
        { "Europe/Berlin", QDateTime(QDate(2022, 1, 10), QTime(14, 5, 9)), "2022-01-10T13:05:09Z" },
        { "America/New_York", QDateTime(QDate(2022, 7, 1), QTime(21, 0, 0)), "2022-07-02T01:00:00Z" },
        { "America/New_York", QDateTime(QDate(2022, 12, 31), QTime(22, 0, 1)), "2023-01-01T03:00:01Z" },
        { "UTC", QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)), "2024-03-01T00:00:00Z" },
    };
    for (const auto& c : cases) {
        testsupport::ScopedTimeZone tz(c.zone);
        // GTEST_SKIP leaves the whole test, so the remaining rows and the last check do not run
        // either.
        if (QTimeZone::systemTimeZoneId() != QByteArray(c.zone))
            GTEST_SKIP() << "time zone " << c.zone << " is not available here";
        // Rebuilt from its date and time so that they count as local time in the zone just set;
        // the table's values were made under the previous zone.
        clock.local = QDateTime(c.local.date(), c.local.time());
        EXPECT_EQ(http.getLocalUtcTime(), c.expected) << c.zone;
    }
    // DatetimeToUtc does not shift the time: 04:05:06.789 keeps its fields, loses the milliseconds
    // and gains the T and the Z.
    EXPECT_EQ(http.DatetimeToUtc(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789))), "2001-02-03T04:05:06Z");
}

} // namespace
