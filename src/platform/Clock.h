#pragma once

#include <QDateTime>

// The time source of the program. Tests install their own clock so that time
// texts, file and object names come out the same at every run.
class Clock {
public:
    virtual ~Clock() = default;

    // The current local date and time.
    virtual QDateTime localNow() const;
    // Minutes that turn local standard time into UTC (UTC = local + bias),
    // without the daylight-saving part, as the operating system reports it.
    virtual int standardBiasMinutes() const;
    // A counter that changes many times a second; seeds random draws.
    virtual quint64 highResolutionCounter() const;

    // The clock in use (the system clock unless a test installed another).
    static Clock& instance();
    // Installs `clock` (not owned); nullptr restores the system clock.
    static void setInstance(Clock* clock);
};

// A clock that stands still at a set moment; for tests.
class FixedClock : public Clock {
public:
    QDateTime local;
    int bias = 0;
    quint64 counter = 1;

    QDateTime localNow() const override { return local; }
    int standardBiasMinutes() const override { return bias; }
    quint64 highResolutionCounter() const override { return counter; }
};
