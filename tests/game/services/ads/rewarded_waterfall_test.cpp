// The unit waterfall and retry ladder that both adapters keep.
#include <gtest/gtest.h>

#include "game/services/ads/rewarded_waterfall.h"

namespace {

using ZeoMobileAds::RewardedWaterfall;
using Next = RewardedWaterfall::Next;

// Three units and maxRetryCount 8 make one first pass and eight retry passes, so 9 * 3 = 27 units
// are tried. Only the last unit's failure in a pass yields a delay: 2, 4, 8 and so on, where the
// seventh would be 128 but stays at 64.
TEST(RewardedWaterfall, WalksTheUnitsThenRetriesFromTheFirstWithDoublingCappedDelays) {
    RewardedWaterfall w;
    w.unitIds = {"a", "b", "c"};
    w.maxRetryCount = 8;
    std::vector<std::string> units;
    std::vector<float> delays;
    // The bound lies above the expected 27, so a ladder that never gives up still ends and fails
    // the size check.
    for (int i = 0; i < 30; ++i) {
        units.push_back(w.CurrentUnitId());
        const auto step = w.OnLoadFailed(1);
        if (step.next == Next::GiveUp) break;
        if (step.next == Next::Retry) delays.push_back(step.delay);
    }
    EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64, 64}));
    EXPECT_EQ(units.size(), 27u) << "nine passes over three units";
    EXPECT_EQ((std::vector<std::string>(units.begin(), units.begin() + 4)),
              (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_TRUE(w.GaveUp());
    EXPECT_EQ(w.rewardVideoAdUnitIndex, 0);
}

TEST(RewardedWaterfall, ASuccessResetsTheRetriesAndTheIndexUnlessKept) {
    for (bool keep : {false, true}) {
        RewardedWaterfall w;
        w.unitIds = {"a", "b"};
        // The index goes 0 to 1, then wraps to 0 as retryCount becomes 1, then goes to 1 again.
        w.OnLoadFailed(1);
        w.OnLoadFailed(1);
        w.OnLoadFailed(1);  // retry 2 from "a", then "b" fails... index now 1
        ASSERT_EQ(w.rewardVideoAdUnitIndex, 1);
        ASSERT_EQ(w.retryCount, 1);
        w.OnLoadSucceeded(keep);
        EXPECT_EQ(w.retryCount, 0);
        EXPECT_EQ(w.rewardVideoAdUnitIndex, keep ? 1 : 0);
    }
}

TEST(RewardedWaterfall, TheBaseWaitAndScaleAddToEveryRetry) {
    RewardedWaterfall w;
    w.unitIds = {"a"};
    w.waitAdditionRetryLoadAd = 1.5f;
    // With one unit every failure ends a pass: 20 * 2 + 1.5, then 20 * 4 + 1.5.
    EXPECT_FLOAT_EQ(w.OnLoadFailed(20).delay, 41.5f);
    EXPECT_FLOAT_EQ(w.OnLoadFailed(20).delay, 81.5f);
}

TEST(RewardedWaterfall, AnEmptyListHasNoUnitAndStillCountsRetries) {
    RewardedWaterfall w;
    w.maxRetryCount = 1;
    EXPECT_EQ(w.CurrentUnitId(), "");
    EXPECT_EQ(w.OnLoadFailed(1).next, Next::Retry);
    EXPECT_EQ(w.OnLoadFailed(1).next, Next::GiveUp);
}

}  // namespace
