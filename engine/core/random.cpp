/*
 * Produces repeatable random sequences from a 64-bit seed. Seed expands that number into four
 * state words, NextU64 advances them, and the other draws are derived from its output. Random
 * forwards to one process-wide Rng, so each draw from it shifts what later callers get.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Rng::Seed(uint64_t seed) {
    // SplitMix advances seed through its reference, so the four words differ.
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Rng::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

uint64_t Rng::Below(uint64_t bound) {
    if (bound == 0) return 0;
    // Rejection sampling keeps the result unbiased.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    // Draws at or above the largest multiple of bound are repeated. For bound 10, UINT64_MAX % 10
    // is 5, so the top six values are rejected.
    uint64_t x = NextU64();
    while (x >= limit) x = NextU64();
    return x % bound;
}

int Rng::Next(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widening first keeps the subtraction from overflowing int when min is very negative and
    // maxExclusive very large.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(Below(span)));
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
double Rng::NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

namespace {
Rng& SharedRng() {
    static Rng rng(12345);
    return rng;
}
}  // namespace

void Random::InitState(uint64_t seed) { SharedRng().Seed(seed); }
int Random::Range(int min, int maxExclusive) { return SharedRng().Next(min, maxExclusive); }
float Random::Range(float min, float max) {
    if (max < min) return min;
    // Inclusive upper end, as the engine the game is written against does.
    const double u = static_cast<double>(SharedRng().NextU64() >> 11) / static_cast<double>((1ULL << 53) - 1);
    return static_cast<float>(min + (max - min) * u);
}
float Random::value() { return Range(0.0f, 1.0f); }
Rng& Random::Shared() { return SharedRng(); }
Rng Random::Fresh() { return Rng(SharedRng().NextU64()); }

}  // namespace engine
