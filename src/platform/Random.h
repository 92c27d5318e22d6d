#pragma once

#include <QtGlobal>
#include <random>
#include <vector>

// The process's random generator. Tests install a generator of their own to
// get the same ids, digits and test data at every run.
class Random {
public:
    virtual ~Random() = default;

    virtual void seed(quint64 value);
    // A uniform draw from 0 to bound - 1 (0 when bound is 1 or less).
    virtual int below(int bound);

    static Random& instance();
    // Installs `random` (not owned); nullptr restores the process generator.
    static void setInstance(Random* random);

private:
    std::mt19937_64 m_engine { 5489u };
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
