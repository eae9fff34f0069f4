// The frame-rate readout: smoothed frames per second of the real clock.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/debug/fps_counter.h"

namespace {

// Puts the counter on the same object as the text it writes to, so a test can check the number and
// the label together.
class FpsCounterTest : public ::testing::Test {
protected:
    FpsCounterTest() {
        auto* rect = engine::ui::RectTransform::Create("fpsText");
        text = rect->gameObject()->AddComponent<engine::ui::Text>();
        counter = rect->gameObject()->AddComponent<Components::FpsCounter>();
    }
    // Hands frame times straight to the counter, which keeps these tests independent of the
    // engine's clock.
    void Feed(float dt, int frames) {
        for (int i = 0; i < frames; ++i) counter->Sample(dt);
    }

    engine::Engine eng;
    engine::ui::Text* text = nullptr;
    Components::FpsCounter* counter = nullptr;
};

TEST_F(FpsCounterTest, ReadsTheRateOfTheFramesItIsFed) {
    EXPECT_EQ(counter->fps(), 0.0f);
    // The first frame sets the reading outright. Easing up from 0 would show far less than 60
    // here.
    Feed(1.0f / 60, 1);
    EXPECT_NEAR(counter->fps(), 60, 1e-3);
    EXPECT_EQ(text->text(), "60 FPS") << "the first frame is written at once";
    // 120 frames of 1/30 s are four seconds, long enough for the smoothed value to settle.
    Feed(1.0f / 30, 120);
    EXPECT_NEAR(counter->fps(), 30, 0.1);
    EXPECT_EQ(text->text(), "30 FPS");
}

TEST_F(FpsCounterTest, OneSlowFrameMovesTheReadingOnlyALittle) {
    Feed(1.0f / 60, 120);
    // Half a second is 2 frames per second. Staying above 10 shows the smoothing, and dropping
    // below 60 shows that the frame was counted.
    Feed(0.5f, 1);
    EXPECT_GT(counter->fps(), 10.0f);
    EXPECT_LT(counter->fps(), 60.0f);
    Feed(1.0f / 60, 120);
    EXPECT_NEAR(counter->fps(), 60, 0.5);
}

TEST_F(FpsCounterTest, StoppedOrBrokenClocksAreIgnored) {
    Feed(1.0f / 60, 30);
    // Zero would divide by zero, and a single NaN let into a running average would never leave it.
    Feed(0, 10);
    Feed(-1, 10);
    Feed(std::numeric_limits<float>::infinity(), 1);
    Feed(std::numeric_limits<float>::quiet_NaN(), 1);
    EXPECT_NEAR(counter->fps(), 60, 1e-2);
}

TEST_F(FpsCounterTest, TheTextIsWrittenAFewTimesASecondNotEveryFrame) {
    Feed(1.0f / 60, 1);
    // Emptied so that the next write can be seen.
    text->SetText("");
    Feed(1.0f / 60, 10);
    EXPECT_EQ(text->text(), "") << "a sixth of a second is below the refresh interval";
    // Together with the ten before, 16/60 = 0.27 s have passed, which is beyond the interval.
    Feed(1.0f / 60, 6);
    EXPECT_EQ(text->text(), "60 FPS");
}

TEST_F(FpsCounterTest, InTheGameItCountsRealFramesWhateverTheBattleSpeed) {
    // At five times the speed a frame lasts 1/12 s of game time, so a counter on scaled time would
    // read 12.
    engine::Time::SetTimeScale(5);
    eng.RunFrames(60);
    EXPECT_NEAR(counter->fps(), 60, 0.5) << "headless frames are 1/60 s of real time";
    EXPECT_EQ(text->text(), "60 FPS");
}

}  // namespace
