/*
 * Checks that a generator's sequence depends only on its seed and that its ranges are half open,
 * then that an engine built with a seed makes the shared generator repeat itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "engine/core/random.h"

using namespace engine;

TEST(RandomTest, SameSeedSameSequenceAndRangesStayInBounds) {
    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint64_t x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        // One differing draw is enough, since different seeds may still agree at single positions.
        differs |= x != c.NextU64();
    }
    EXPECT_TRUE(differs);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Next(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
        const double d = a.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // The values -3 to 3 make seven, so both ends of the half-open range were reached.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(a.Next(5, 5), 5) << "an empty range gives its lower end";
}

TEST(RandomTest, EngineSeedMakesTheSharedGeneratorReproducible) {
    std::vector<int> first, second;
    {
        Engine eng(EngineOptions{7, {}});
        for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
        EXPECT_GE(Random::Range(2.0f, 2.0f), 2.0f);
    }
    {
        // The first engine is gone by now, so the sequence must restart from the seed.
        Engine eng(EngineOptions{7, {}});
        for (int i = 0; i < 10; ++i) second.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(first, second);
}
