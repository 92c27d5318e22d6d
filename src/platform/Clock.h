#pragma once

#include <QDateTime>

// The time source of the program. Tests install their own clock so that time
// texts, file and object names come out the same at every run.
class Clock {
public:
    virtual ~Clock() = default;

    // The current local date and time.
    virtual QDateTime localNow() const;
    // Minutes that turn the local time `local` into UTC (UTC = local + bias)
    // in the system's time zone, daylight saving included when it is in force
    // at that moment.
    virtual int biasMinutes(const QDateTime& local) const;
    // A counter that changes many times a second; seeds random draws.
    virtual quint64 highResolutionCounter() const;

    // The clock in use (the system clock unless a test installed another).
    static Clock& instance();
    // Installs `clock` (not owned); nullptr restores the system clock.
    static void setInstance(Clock* clock);
};

// A clock that stands still at a set moment of the system time zone; for
// tests.
class FixedClock : public Clock {
public:
    QDateTime local;
    quint64 counter = 1;

    QDateTime localNow() const override { return local; }
    quint64 highResolutionCounter() const override { return counter; }
};
