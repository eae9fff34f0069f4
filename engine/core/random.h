#pragma once
// Random numbers. `Rng` is a small, fast, seedable generator whose sequence is the
// same on every platform (no std distributions); `Random` is the shared one.
#include <cstdint>

namespace engine {

class Rng {
public:
    explicit Rng(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t NextU64();
    uint32_t NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }
    // Uniform in [0, bound); bound 0 gives 0.
    uint64_t Below(uint64_t bound);
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    int Next(int min, int maxExclusive);
    int Next(int maxExclusive) { return Next(0, maxExclusive); }
    // Uniform in [0, 1).
    double NextDouble();
    float NextFloat() { return static_cast<float>(NextDouble()); }

private:
    uint64_t s_[4] = {};
};

// The shared generator, seeded once per run: every caller draws from the one sequence,
// integer ranges leave out their upper end and float ranges include both ends.
class Random {
public:
    static void InitState(uint64_t seed);
    // Integers: [min, maxExclusive). Floats: [min, max] inclusive.
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float value();
    static Rng& Shared();
    // A fresh generator seeded from the shared one, so a seeded run stays reproducible.
    static Rng Fresh();
};

}  // namespace engine
