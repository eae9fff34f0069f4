// The multiplier bar: the sweep, the authored segments and their half-open bounds, the
// notices, and stopping.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/rewards/fortune_wheel.h"
#include "game/scenes/result_popups.h"

namespace {

using Puzzle::FortuneWheel;
using Puzzle::FortuneWheelConfig;

// Checks a marker that sweeps back and forth over a bar of multiplier segments. Its position
// depends only on elapsed seconds and speed, so the first test needs no engine, while the rest
// build a bar with an arrow in a fixture. Running frames moves the arrow; entering a segment,
// being near the centre and stopping are then observed through callbacks and return values. The
// moving tests rely on the wheel's own speed of -300 units a second, about 5 units a frame at 60
// frames a second.
struct SweepCase {
    double seconds;
    int speed;
    float x;
};

TEST(FortuneWheelSweep, RunsLinearlyBetweenTheEndsOncePerPeriod) {
    // The distance travelled wraps at 1520 to give r, and x is |r - 760| - 380. After 1 s at 300,
    // r is 300 and x is 460 - 380 = 80; at -300, r wraps to 1220, which is also 460 from 760.
    const SweepCase cases[] = {
        {0, -300, 380},
        {0, 300, 380},  // both start at the right end
        {1, -300, 80},
        {1, 300, 80},  // 300 units in, either way round...
        {2.0 / 3, 300, 180},
        {2.0 / 3, -300, 180},      // the fold |r - 760| makes both signs agree
        {760.0 / 300, 300, -380},  // the far end after half a period
        {1520.0 / 300, 300, 380},  // back after a whole one (5.07 s)
        {1520.0 / 300 + 1, -300, 80},
        {0.5, 600, 80},  // twice as fast
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FortuneWheel::MarkerAt(c.seconds, c.speed), c.x, 1e-3) << c.seconds << " s at " << c.speed;
    // Twelve seconds cover 3600 units, more than two periods, so both turning points are passed.
    // The extra 0.001 allows for float rounding at the ends.
    for (double t = 0; t < 12; t += 0.013) {
        const float x = FortuneWheel::MarkerAt(t, -300);
        ASSERT_GE(x, -380.001f);
        ASSERT_LE(x, 380.001f);
    }
}

class FortuneWheelRun : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the engine already exists when the objects
    // are created. The arrow's y of 12 is arbitrary but not zero, which lets a later test see that
    // only x changes.
    FortuneWheelRun() {
        engine::GameObject* bar = engine::GameObject::Create("fortuneWheel");
        arrow = engine::GameObject::Create("arrow", &bar->transform());
        arrow->transform().SetLocalPosition({0, 12, 0});
        wheel = bar->AddComponent<FortuneWheel>();
        wheel->rewards = Scenes::ResultWheelSegments();
        wheel->arrow = &arrow->transform();
    }
    engine::Engine eng;
    engine::LogCapture log;
    engine::GameObject* arrow = nullptr;
    FortuneWheel* wheel = nullptr;
};

struct SegmentCase {
    float x;
    std::optional<int> multiply;
};

TEST_F(FortuneWheelRun, TheResultBarPaysTwoToFiveWithFiveAtTheCentreAndHalfOpenBounds) {
    const SegmentCase cases[] = {
        {-380, 2},
        {-266.01f, 2},
        {-266, 3},
        {-152, 4},
        {-38.01f, 4},
        {-38, 5},
        {0, 5},
        {3, 5},
        {37.99f, 5},
        {38, 4},
        {152, 3},
        {265.99f, 3},
        {266, 2},
        {380, 2},
        {381, std::nullopt},
        {-381, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<FortuneWheelConfig> got = wheel->GetResult(c.x);
        // This has to be an ASSERT: the dereference of c.multiply below is valid only once both
        // sides are known to agree.
        ASSERT_EQ(got.has_value(), c.multiply.has_value()) << c.x;
        if (got) {
            EXPECT_EQ(got->multiply, *c.multiply) << c.x;
        }
    }
    // Every position the marker can reach lies in a segment.
    for (float x = -380; x <= 380; x += 0.25f) ASSERT_TRUE(wheel->GetResult(x)) << x;
}

TEST_F(FortuneWheelRun, TheFirstOfOverlappingSegmentsWins) {
    // Position 0 lies in both segments, so list order decides and 7 wins over 2. Position 50 lies
    // only in the second.
    wheel->rewards = {{-10, 10, 7}, {-100, 100, 2}};
    EXPECT_EQ(wheel->GetResult(0)->multiply, 7);
    EXPECT_EQ(wheel->GetResult(50)->multiply, 2);
}

TEST_F(FortuneWheelRun, TheMarkerFollowsGameTimeAndTellsEverySegmentItEnters) {
    std::vector<std::optional<int>> entered;
    wheel->OnValueChange = [&](const std::optional<FortuneWheelConfig>& s) {
        entered.push_back(s ? std::optional<int>(s->multiply) : std::nullopt);
    };
    int x5 = 0;
    int nearCentreFrames = 0;
    wheel->OnX5 = [&] { ++x5; };
    EXPECT_FALSE(wheel->isSpining);
    // One full back-and-forth and a little more.
    for (int i = 0; i < 320; ++i) {
        eng.RunFrames(1);
        ASSERT_TRUE(wheel->isSpining);
        const float x = arrow->transform().localPosition().x;
        ASSERT_NEAR(x, FortuneWheel::MarkerAt(engine::Time::timeAsDouble(), -300), 1e-3);
        ASSERT_FLOAT_EQ(arrow->transform().localPosition().y, 12) << "only x moves";
        // The centre notice is counted per frame inside the range, not per crossing, so one pass
        // may add several.
        if (std::abs(x) < FortuneWheel::X5_RANGE) ++nearCentreFrames;
    }
    EXPECT_EQ(x5, nearCentreFrames);
    EXPECT_GE(x5, 2) << "the centre is crossed twice per period";
    // From the right end: 2 3 4 5 4 3 2, back 3 4 5 4 3 2, then into the next sweep.
    const std::vector<std::optional<int>> expected{2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 4, 3, 2};
    // Checked first because the iterator range below would run past the end of a shorter list. The
    // 320 frames are about 1600 units, 80 past a full period, which leaves the marker near x =
    // 300, still in the closing 2.
    ASSERT_GE(entered.size(), expected.size());
    EXPECT_EQ(std::vector<std::optional<int>>(entered.begin(), entered.begin() + expected.size()), expected);
}

TEST_F(FortuneWheelRun, StopHoldsTheMarkerAndReportsItsSegmentAgainOnEveryStop) {
    eng.RunFrames(40);
    const std::optional<FortuneWheelConfig> first = wheel->Stop();
    const float at = arrow->transform().localPosition().x;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->multiply, wheel->GetResult(at)->multiply);
    EXPECT_TRUE(log.Contains("Stop wheel. Pos: "));
    eng.RunFrames(30);
    EXPECT_FLOAT_EQ(arrow->transform().localPosition().x, at) << "a stopped marker stays";
    EXPECT_EQ(wheel->Stop(), first);

    wheel->isSpining = true;
    eng.RunFrames(30);
    EXPECT_NE(arrow->transform().localPosition().x, at);
    wheel->StopSpin();
    const float held = arrow->transform().localPosition().x;
    eng.RunFrames(5);
    EXPECT_FLOAT_EQ(arrow->transform().localPosition().x, held);
}

TEST_F(FortuneWheelRun, AFrozenClockOnTheCentreRaisesTheX5NoticeEveryFrameUntilItIsDropped) {
    // The arrow is created at x = 0, so without i > 0 the loop would end before the wheel had
    // moved it. The centre comes after 380 units, about 76 frames, well inside the cap of 200.
    for (int i = 0; i < 200 && !(std::abs(arrow->transform().localPosition().x) < FortuneWheel::X5_RANGE && i > 0); ++i)
        eng.RunFrames(1);
    engine::Time::SetTimeScale(0);
    int x5 = 0;
    wheel->OnX5 = [&] { ++x5; };
    eng.RunFrames(10);
    const float x = arrow->transform().localPosition().x;
    ASSERT_LT(std::abs(x), FortuneWheel::X5_RANGE) << x;
    EXPECT_EQ(x5, 10);
    wheel->OnX5 = nullptr;
    eng.RunFrames(10);
    EXPECT_EQ(x5, 10);
    engine::Time::SetTimeScale(1);
}

}  // namespace
