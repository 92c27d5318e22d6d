/*
 * Exercises the clock, the random source and the per-user settings store. The clock and the random
 * source are reached through a replaceable process-wide instance, so a test that installs its own
 * object puts null back before that object leaves scope. The settings tests work in a temporary
 * store and tell a missing key, which reads as nullopt, from an existing key without the value,
 * which reads as an empty string.
 */
#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\qelvon\\pellmora");

} // namespace

TEST(Clock, BiasIncludesDaylightSavingWhenInForce)
{
    const QDateTime summer(QDate(2022, 8, 8), QTime(14, 5, 9));
    const QDateTime winter(QDate(2022, 1, 10), QTime(14, 5, 9));
    // Bias is the minutes to add to local time to reach UTC, so zones east of Greenwich are
    // negative: Shanghai at UTC+8 gives -480. Sydney's pair runs the other way round, because
    // January is its daylight-saving season: -660 then, -600 in August.
    struct Case {
        const char* zone;
        int summerBias;
        int winterBias;
    } cases[] = {
        { "Asia/Shanghai", -480, -480 },
        { "America/New_York", 240, 300 },
        { "Europe/Berlin", -120, -60 },
        { "UTC", 0, 0 },
        { "Asia/Kolkata", -330, -330 },
        { "Australia/Sydney", -600, -660 },
    };
    for (const Case& c : cases) {
        testsupport::ScopedTimeZone tz(c.zone);
        // Skipping returns from the whole test, so zones listed after an unavailable one are not
        // checked either.
        if (QTimeZone::systemTimeZoneId() != QByteArray(c.zone))
            GTEST_SKIP() << "time zone " << c.zone << " is not available here";
        EXPECT_EQ(Clock::instance().biasMinutes(summer), c.summerBias) << c.zone;
        EXPECT_EQ(Clock::instance().biasMinutes(winter), c.winterBias) << c.zone;
    }
}

TEST(Clock, InstalledClockServesUntilRemoved)
{
    FixedClock fixed;
    fixed.local = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58));
    Clock::setInstance(&fixed);
    EXPECT_EQ(Clock::instance().localNow(), fixed.local);
    Clock::setInstance(nullptr);
    EXPECT_NE(&Clock::instance(), &fixed);
    const QDateTime now = QDateTime::currentDateTime();
    // Five seconds of slack absorb the delay between the two clock readings.
    EXPECT_LE(qAbs(Clock::instance().localNow().secsTo(now)), 5);
    const quint64 a = Clock::instance().highResolutionCounter();
    const quint64 b = Clock::instance().highResolutionCounter();
    // Equal readings are allowed; the counter only must not run backwards.
    EXPECT_LE(a, b);
}

TEST(Random, DrawsStayInRangeAndRepeatWithTheSeed)
{
    Random r;
    // Bounds that leave no choice give 0, even a negative one.
    for (int bound : { -3, 0, 1 })
        EXPECT_EQ(r.below(bound), 0) << bound;
    r.seed(42);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int v = r.below(16);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 16);
        first.push_back(v);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 16u); // every hexadecimal digit comes up
    r.seed(42);
    for (int expected : first)
        ASSERT_EQ(r.below(16), expected);
    r.seed(43);
    std::vector<int> other;
    for (int i = 0; i < 400; ++i)
        other.push_back(r.below(16));
    EXPECT_NE(other, first);
}

TEST(Random, DrawsSpreadEvenlyOverBoundsThatAreNoPowerOfTwo)
{
    Random r;
    r.seed(7);
    int counts[3] = {};
    for (int i = 0; i < 30000; ++i)
        ++counts[r.below(3)];
    // Each value is expected 30000 / 3 = 10000 times with a standard deviation near 82, so 400
    // leaves almost five deviations of room.
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 400);
    const int wide = std::numeric_limits<int>::max();
    int high = 0;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.below(wide);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, wide);
        high += v >= wide / 2 ? 1 : 0;
    }
    EXPECT_NEAR(high, 500, 80); // the upper half comes up as often as the lower
}

TEST(Random, ScriptedDrawsWrapAndFoldIntoTheBound)
{
    ScriptedRandom scripted;
    // With bound 10 the draws give 3, then 17 - 10 = 7, then -1 + 10 = 9: a negative draw is
    // folded up into the range, not returned as it is.
    scripted.draws = { 3, 17, -1 };
    Random::setInstance(&scripted);
    Random& r = Random::instance();
    r.seed(99);
    EXPECT_EQ(scripted.lastSeed, 99u);
    EXPECT_EQ(r.below(10), 3);
    EXPECT_EQ(r.below(10), 7);
    EXPECT_EQ(r.below(10), 9);
    EXPECT_EQ(r.below(10), 3); // starts over
    EXPECT_EQ(r.below(1), 0);
    // The scripted object lives on this test's stack, so it must be uninstalled before the test
    // returns.
    Random::setInstance(nullptr);
    EXPECT_NE(&Random::instance(), &scripted);
}

TEST(UserSettings, KeyIsCreatedOnlyByAWrite)
{
    testsupport::ScopedUserSettings store;
    EXPECT_EQ(UserSettings::read(kKey, "id"), std::nullopt);
    EXPECT_TRUE(QDir(store.path()).isEmpty()); // reading created nothing
    ASSERT_TRUE(UserSettings::write(kKey, "other", "x"));
    EXPECT_EQ(UserSettings::read(kKey, "id"), QString()); // key there, value not
    ASSERT_TRUE(UserSettings::write(kKey, "id", "0A1B2C3D4E5F"));
    EXPECT_EQ(UserSettings::read(kKey, "id"), QString("0A1B2C3D4E5F"));
    EXPECT_EQ(UserSettings::read(kKey, "other"), QString("x"));
    EXPECT_EQ(UserSettings::read("SOFTWARE\\qelvon", "id"), QString()); // the parent key exists, no value
    EXPECT_EQ(UserSettings::read("SOFTWARE\\other", "id"), std::nullopt);
}

TEST(UserSettings, NamesIgnoreCaseAsInTheRegistry)
{
    testsupport::ScopedUserSettings store;
    ASSERT_TRUE(UserSettings::write(kKey, "Id", "AAAAAAAAAAAA"));
    EXPECT_EQ(UserSettings::read("software\\QELVON\\Pellmora", "ID"), QString("AAAAAAAAAAAA"));
    // The same key and value name in another case overwrite the first entry, which the next read
    // confirms.
    ASSERT_TRUE(UserSettings::write("Software\\Qelvon\\Pellmora", "id", u"值"_qs));
    EXPECT_EQ(UserSettings::read(kKey, "iD"), u"值"_qs);
}

TEST(UserSettings, RefusesKeysOutsideTheStoreAndUnwritableStores)
{
    testsupport::ScopedUserSettings store;
    // Refused are keys that climb with "..", in either slash style, the empty key, and one with an
    // empty part between two backslashes.
    for (const char* key : { "..\\escape", "a\\..\\..\\b", "", "a\\\\b", "a/../../b" }) {
        EXPECT_FALSE(UserSettings::write(key, "id", "v")) << key;
        EXPECT_EQ(UserSettings::read(key, "id"), std::nullopt) << key;
    }
    EXPECT_TRUE(QDir(store.path()).isEmpty());

    const QString blocker = QDir(store.path()).filePath("file");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // No folder can be made where a plain file stands, so the write must report failure.
    UserSettings::setRoot(blocker); // a file where the store's folder should be
    EXPECT_FALSE(UserSettings::write(kKey, "id", "v"));
    UserSettings::setRoot(store.path());
}
