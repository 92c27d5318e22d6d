/*
 * Reads the local time, zone bias and steady counter, and hands out the clock last installed, or
 * g_systemClock when none is.
 */
#include "platform/Clock.h"

#include <QTimeZone>
#include <chrono>

namespace {
Clock g_systemClock;
Clock* g_clock = nullptr;
} // namespace

QDateTime Clock::localNow() const
{
    return QDateTime::currentDateTime();
}

int Clock::biasMinutes(const QDateTime& local) const
{
    // offsetFromUtc counts seconds east of UTC: at UTC+8 it is 28800, so the bias is -480.
    return -QDateTime(local.date(), local.time(), QTimeZone::systemTimeZone()).offsetFromUtc() / 60;
}

quint64 Clock::highResolutionCounter() const
{
    return static_cast<quint64>(std::chrono::steady_clock::now().time_since_epoch().count());
}

Clock& Clock::instance()
{
    return g_clock ? *g_clock : g_systemClock;
}

void Clock::setInstance(Clock* clock)
{
    g_clock = clock;
}
