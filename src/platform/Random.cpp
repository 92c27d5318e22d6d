#include "platform/Random.h"

namespace {
Random g_processRandom;
Random* g_random = nullptr;

quint64 rotl(quint64 x, int k)
{
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::seed(quint64 value)
{
    // The state is spread from the seed by splitmix64, so that no seed gives
    // the all-zero state.
    for (quint64& word : m_state) {
        value += 0x9E3779B97F4A7C15ull;
        quint64 z = value;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = z ^ (z >> 31);
    }
}

quint64 Random::next()
{
    const quint64 result = rotl(m_state[1] * 5, 7) * 9;
    const quint64 t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

int Random::below(int bound)
{
    if (bound <= 1)
        return 0;
    // The high half of a 64 x 32-bit product, with the few low products that
    // would favour some results drawn again: uniform, and mostly without a
    // division.
    const quint64 range = quint64(bound);
    unsigned __int128 product = static_cast<unsigned __int128>(next()) * range;
    quint64 low = quint64(product);
    if (low < range) {
        const quint64 threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(next()) * range;
            low = quint64(product);
        }
    }
    return int(product >> 64);
}

Random& Random::instance()
{
    return g_random ? *g_random : g_processRandom;
}

void Random::setInstance(Random* random)
{
    g_random = random;
}
