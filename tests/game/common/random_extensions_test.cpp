/*
 * Checks random draws of 64-bit integers between two bounds, where the upper bound is left out
 * unless the caller asks for it. Each test builds its generator from a fixed number. One test
 * samples a tiny range until its values have shown up, one goes to the limits of the type, and one
 * passes ranges that hold no value and reads the log for the complaint.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/common/random_extensions.h"

using Utils::RandomExtensions;

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

TEST(NextLongTest, StaysWithinTheBoundsAndReachesBothEnds) {
    engine::Rng rng(11);
    std::set<int64_t> exclusive, inclusive;
    // With five possible values the chance of missing a given one in 500 draws is (4/5)^500, so
    // comparing whole sets tests the limits and the reach at once.
    for (int i = 0; i < 500; ++i) {
        exclusive.insert(RandomExtensions::NextLong(rng, -2, 2));
        inclusive.insert(RandomExtensions::NextLong(rng, -2, 2, true));
    }
    EXPECT_EQ(exclusive, (std::set<int64_t>{-2, -1, 0, 1}));
    EXPECT_EQ(inclusive, (std::set<int64_t>{-2, -1, 0, 1, 2}));
}

TEST(NextLongTest, HandlesRangesWiderThanSignedValues) {
    engine::Rng rng(12);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // From kMin to kMax the width is 2^64 - 1, which no int64_t can hold, and the count of
        // values, 2^64, does not even fit 64 unsigned bits.
        const int64_t whole = RandomExtensions::NextLong(rng, kMin, kMax, true);
        negative |= whole < 0;
        positive |= whole > 0;
        EXPECT_LT(RandomExtensions::NextLong(rng, kMin, kMax), kMax);
        EXPECT_GE(RandomExtensions::NextLong(rng, kMax - 1, kMax), kMax - 1);
        EXPECT_LE(RandomExtensions::NextLong(rng, kMin, kMin + 1), kMin);
    }
    EXPECT_TRUE(negative && positive);
    // Turning the included bound into an excluded one by adding 1 would overflow here.
    EXPECT_EQ(RandomExtensions::NextLong(rng, kMax, kMax, true), kMax);
}

TEST(NextLongTest, AnEmptyRangeLogsTheMessageAndGivesMin) {
    struct Case {
        int64_t min, max;
        bool inclusive;
    };
    // Equal bounds are empty only while the upper one is left out; reversed bounds are empty
    // either way.
    const Case cases[] = {{5, 5, false}, {5, 4, false}, {5, 4, true}, {kMax, kMin, true}};
    for (const Case& c : cases) {
        engine::Rng rng(13);
        // A new capture for each row keeps the count at one line per call.
        engine::LogCapture log;
        EXPECT_EQ(RandomExtensions::NextLong(rng, c.min, c.max, c.inclusive), c.min);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.lines()[0].text,
                  "Max must be greater than min when inclusiveUpperBound is false, and greater than or equal to "
                  "when true");
    }
    // Equal bounds are fine when the upper one is included.
    engine::Rng rng(14);
    engine::LogCapture log;
    EXPECT_EQ(RandomExtensions::NextLong(rng, 5, 5, true), 5);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
