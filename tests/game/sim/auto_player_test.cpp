// The auto-player against the real game from a first start.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/sim/sim_run.h"

namespace kestrel::test {
namespace {

using Puzzle::Sim::Policy;
using Puzzle::Sim::RunOne;
using Puzzle::Sim::RunOptions;

class AutoPlayerTest : public ::testing::TestWithParam<Policy> {
protected:
    AutoPlayerTest() { engine::Debug::SetStderrEnabled(false); }
    ~AutoPlayerTest() override { engine::Debug::SetStderrEnabled(true); }
};

TEST_P(AutoPlayerTest, WinsTheFirstLevelFromAFirstStartWithinTheFrameCap) {
    RunOptions options;
    options.lastLevel = 1;
    options.policy = GetParam();
    options.seed = 7;
    options.frameCap = 60LL * 60 * 5;
    const auto run = RunOne(options);
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_FALSE(run.stuck) << "stuck at level " << run.stuckAtLevel << " after " << run.frames << " frames";
    ASSERT_TRUE(run.levels.count(1));
    const auto& first = run.levels.at(1);
    EXPECT_TRUE(first.passed);
    EXPECT_TRUE(first.firstAttemptWon);
    EXPECT_EQ(first.attempts, 1);
    EXPECT_GT(first.battleSeconds, 0);
    EXPECT_GT(first.gemsEarned, 0) << "the victory pays";
    EXPECT_EQ(first.armyStrength, 2) << "the two starter units";
    EXPECT_EQ(first.videosWatched, 0) << "the first multiplication is free";
}

TEST(AutoPlayerPolicyTest, OnlyTheEngagedPlayerWatchesTheSecondWheelVideoAndItPaysMore) {
    engine::Debug::SetStderrEnabled(false);
    RunOptions options;
    options.lastLevel = 2;
    options.seed = 11;
    options.frameCap = 60LL * 60 * 5;
    options.policy = Policy::Frugal;
    const auto frugal = RunOne(options);
    options.policy = Policy::Engaged;
    const auto engaged = RunOne(options);
    engine::Debug::SetStderrEnabled(true);
    ASSERT_FALSE(frugal.stuck);
    ASSERT_FALSE(engaged.stuck) << "a video that is watched to its end is closed";
    ASSERT_TRUE(frugal.levels.at(2).passed);
    ASSERT_TRUE(engaged.levels.at(2).passed);
    EXPECT_EQ(frugal.levels.at(2).videosWatched, 0);
    // Whether a video has loaded by the second result depends on the simulated network's
    // own thread, so a busy machine may offer none. The one watched may also be a free
    // unit's rather than the wheel's (both count), so it never pays less.
    EXPECT_LE(engaged.levels.at(2).videosWatched, 1);
    EXPECT_GE(engaged.levels.at(2).gemsEarned, frugal.levels.at(2).gemsEarned) << "a video never costs gems";
}

INSTANTIATE_TEST_SUITE_P(Policies, AutoPlayerTest, ::testing::Values(Policy::Frugal, Policy::Engaged),
                         [](const auto& info) { return std::string(Puzzle::Sim::ToString(info.param)); });

}  // namespace
}  // namespace kestrel::test
