/*
 * Checks a set of small helpers: short money texts, shuffling, splitting, random picks and
 * positions, and moving objects between layers. The random tests seed the shared generator first,
 * so their draws repeat from run to run and the statistical limits cannot fail by chance. Empty
 * lists, a null object and bad slice lengths are covered next to the ordinary cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/common/my_func.h"

using Puzzle::MyFunc;

namespace {

struct MoneyCase {
    int64_t number;
    const char* shown;
};

class FormatMoneyTest : public testing::TestWithParam<MoneyCase> {};

TEST_P(FormatMoneyTest, ShowsTheShortAmount) { EXPECT_EQ(MyFunc::FormatMoney(GetParam().number), GetParam().shown); }

// Expected texts worked out by hand from single-precision arithmetic, not from the code.
INSTANTIATE_TEST_SUITE_P(Amounts, FormatMoneyTest,
                         testing::Values(
                             // Below 1000 in magnitude: the plain integer.
                             MoneyCase{0, "0"}, MoneyCase{7, "7"}, MoneyCase{999, "999"}, MoneyCase{-999, "-999"},
                             // Thresholds and truncation (never rounding up).
                             MoneyCase{1000, "1.0K"}, MoneyCase{-1000, "-1.0K"}, MoneyCase{1999, "1.9K"},
                             MoneyCase{-1500, "-1.5K"}, MoneyCase{1100, "1.1K"}, MoneyCase{2300, "2.3K"},
                             MoneyCase{999950, "999.9K"}, MoneyCase{999999, "999.9K"}, MoneyCase{1000000, "1.0M"},
                             MoneyCase{1000001, "1.0M"}, MoneyCase{1000000000, "1.0B"},
                             // Single precision: 999999999 / 1e6 rounds to 1000.0f; separators in the whole part.
                             MoneyCase{999999999, "1,000.0M"}, MoneyCase{-999999999, "-1,000.0M"},
                             MoneyCase{16777217000, "16.7B"}, MoneyCase{1234567890123, "1,234.5B"},
                             // The ends of the 64-bit range (both become 2^63 in float).
                             MoneyCase{std::numeric_limits<int64_t>::max(), "9,223,371,980.8B"},
                             MoneyCase{std::numeric_limits<int64_t>::min(), "-9,223,371,980.8B"},
                             MoneyCase{std::numeric_limits<int64_t>::min() + 1, "-9,223,371,980.8B"}),
                         [](const testing::TestParamInfo<MoneyCase>& info) {
                             const int64_t n = info.param.number;
                             // Test names may hold only letters, digits and underscores, so the
                             // sign is spelled out, which also keeps 1000 and -1000 apart.
                             // Negating as unsigned is needed for the lowest 64-bit value, whose
                             // magnitude, 9223372036854775808, does not fit in int64_t.
                             return (n < 0 ? "minus" : "") +
                                    std::to_string(n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n));
                         });

TEST(ShuffleTest, IsAPermutationAndReachesEveryOrderEvenly) {
    engine::Random::InitState(7);
    std::map<std::vector<int>, int> seen;
    constexpr int kRuns = 6000;
    for (int run = 0; run < kRuns; ++run) {
        // Each run starts from the same order. Shuffling the previous result again would hide a
        // bias, because repeated shuffles even it out.
        std::vector<int> list{1, 2, 3};
        MyFunc::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);  // every order of three, and nothing else
    for (const auto& [order, count] : seen) {
        EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), std::vector<int>{1, 2, 3}.begin()));
        // 6000 runs over 6 orders give 1000 each on average, so counts from 850 to 1150 pass. The
        // standard deviation is about 29, which leaves an even shuffle plenty of room.
        EXPECT_NEAR(count, kRuns / 6.0, 150) << "a biased shuffle favours some orders";
    }
}

TEST(ShuffleTest, DrawsPositionIFromIToTheEnd) {
    // The same draws as Random.Range(i, n) for each i, in order.
    engine::Random::InitState(99);
    std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7};
    // The upper bound 8 is exclusive, so step i swaps with an index from i to 7. The last step can
    // only swap element 7 with itself.
    for (int i = 0; i < 8; ++i) std::swap(expected[i], expected[engine::Random::Range(i, 8)]);
    // Seeding again replays the same draws. Without this, Shuffle would continue the sequence and
    // end in another order.
    engine::Random::InitState(99);
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
    MyFunc::Shuffle(list);
    EXPECT_EQ(list, expected);

    std::vector<int> empty;
    MyFunc::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(SplitTest, MakesConsecutiveSlicesWithAShorterLastOne) {
    struct Case {
        int length, n;
        std::vector<size_t> sizes;
    };
    // 7 by 3 gives 3 + 3 + 1. A length above the list's gives one short slice, and an empty list
    // gives no slices, not one empty slice.
    const Case cases[] = {{7, 3, {3, 3, 1}}, {6, 3, {3, 3}}, {2, 5, {2}}, {5, 1, {1, 1, 1, 1, 1}}, {0, 3, {}}};
    for (const Case& c : cases) {
        std::vector<int> list(static_cast<size_t>(c.length));
        // Distinct values 0, 1, 2 and so on, so that a lost, repeated or moved element changes the
        // joined list.
        for (int i = 0; i < c.length; ++i) list[static_cast<size_t>(i)] = i;
        const auto slices = MyFunc::Split(list, c.n);
        std::vector<size_t> sizes;
        std::vector<int> joined;
        for (const auto& s : slices) {
            sizes.push_back(s.size());
            joined.insert(joined.end(), s.begin(), s.end());
        }
        EXPECT_EQ(sizes, c.sizes) << c.length << " by " << c.n;
        EXPECT_EQ(joined, list) << "slices keep the order and every element";
    }
}

TEST(SplitTest, ASliceLengthBelowOneIsLoggedAndGivesNoSlices) {
    engine::LogCapture log;
    EXPECT_TRUE(MyFunc::Split(std::vector<int>{1, 2, 3}, 0).empty());
    EXPECT_TRUE(MyFunc::Split(std::vector<int>{1, 2, 3}, -2).empty());
    // One error for each of the two calls. The capture has to exist before them to count both.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST(RandomValueTest, PicksEveryElementAndNothingFromAnEmptyList) {
    engine::Random::InitState(3);
    const std::vector<std::string> items{"a", "b", "c", "d"};
    std::map<std::string, int> seen;
    // With 400 draws from 4 elements, each comes up about 100 times, so one that can be reached is
    // practically certain to be seen.
    for (int i = 0; i < 400; ++i) ++seen[MyFunc::RandomValue(items).value()];
    EXPECT_EQ(seen.size(), items.size());
    const int array[] = {42};
    EXPECT_EQ(MyFunc::RandomValue(array), 42);
    // An empty list gives an empty optional, so a caller has to check before unwrapping.
    EXPECT_EQ(MyFunc::RandomValue(std::vector<int>{}), std::nullopt);
}

TEST(GetRandomPositionTest, StaysWithinTheDeltaOnEachAxis) {
    engine::Random::InitState(5);
    const engine::Vector3 center(10, -2, 3);
    // Start far outside the possible range, so the first position replaces both. Minimum and
    // maximum are then kept for each axis on its own.
    engine::Vector3 low(1e9f), high(-1e9f);
    for (int i = 0; i < 2000; ++i) {
        const engine::Vector3 p = MyFunc::GetRandomPosition(center, 1.0f, 0.0f, 4.0f);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The centre plus or minus the delta gives 10 ± 1 for x and 3 ± 4 for z, that is 9 to 11 and
    // -1 to 7. The zero delta keeps y at exactly -2.
    EXPECT_GE(low.x, 9.0f);
    EXPECT_LE(high.x, 11.0f);
    EXPECT_FLOAT_EQ(low.y, -2.0f);
    EXPECT_FLOAT_EQ(high.y, -2.0f);
    EXPECT_GE(low.z, -1.0f);
    EXPECT_LE(high.z, 7.0f);
    // The offsets cover the range, not just one side of it.
    EXPECT_LT(low.x, 9.1f);
    // Each limit leaves a band of 5% of the range: 0.1 of 2 for x and 0.4 of 8 for z. Among 2000
    // even draws, about 100 fall into each band.
    EXPECT_GT(high.x, 10.9f);
    EXPECT_LT(low.z, -0.6f);
    EXPECT_GT(high.z, 6.6f);
}

TEST(ChangeLayersTest, MovesTheObjectAndAllDescendantsInactiveOnesToo) {
    engine::Engine eng;
    auto* root = engine::GameObject::Create("root");
    auto* child = engine::GameObject::Create("child", &root->transform());
    auto* grandchild = engine::GameObject::Create("grandchild", &child->transform());
    auto* other = engine::GameObject::Create("other");
    // This makes the grandchild inactive in the hierarchy as well, so a walk that skipped inactive
    // objects would miss both.
    child->SetActive(false);

    MyFunc::ChangeLayers(root, 8);
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(child->layer(), 8);
    EXPECT_EQ(grandchild->layer(), 8);
    // An object outside the tree keeps its layer, 0.
    EXPECT_EQ(other->layer(), 0);
    MyFunc::ChangeLayers(nullptr, 8);  // nothing to move, no crash
}

}  // namespace
