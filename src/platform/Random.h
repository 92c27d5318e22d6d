#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

// The process's random generator. Tests install a generator of their own to
// get the same ids, digits and test data at every run.
class Random {
public:
    Random() { Random::seed(5489u); }
    virtual ~Random() = default;

    // The same seed gives the same sequence of draws.
    virtual void seed(quint64 value);
    // A uniform draw from 0 to bound - 1 (0 when bound is 1 or less).
    virtual int below(int bound);

    static Random& instance();
    // Installs `random` (not owned); nullptr restores the process generator.
    static void setInstance(Random* random);

private:
    // xoshiro256**: a few shifts and multiplications a draw, where the test
    // data generator draws hundreds of thousands of values in one run.
    quint64 next();
    std::array<quint64, 4> m_state {};
};

// Hands out a fixed sequence of draws (each taken modulo the bound), then
// starts over; for tests.
class ScriptedRandom : public Random {
public:
    std::vector<int> draws;
    std::size_t next = 0;
    quint64 lastSeed = 0;

    void seed(quint64 value) override { lastSeed = value; }
    int below(int bound) override
    {
        if (bound <= 1 || draws.empty())
            return 0;
        const int v = draws[next++ % draws.size()];
        return ((v % bound) + bound) % bound;
    }
};
