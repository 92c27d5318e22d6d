#include "platform/Random.h"

namespace {
Random g_processRandom;
Random* g_random = nullptr;
} // namespace

void Random::seed(quint64 value)
{
    m_engine.seed(value);
}

int Random::below(int bound)
{
    if (bound <= 1)
        return 0;
    std::uniform_int_distribution<int> dist(0, bound - 1);
    return dist(m_engine);
}

Random& Random::instance()
{
    return g_random ? *g_random : g_processRandom;
}

void Random::setInstance(Random* random)
{
    g_random = random;
}
