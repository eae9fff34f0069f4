// The wait for the fortune wheel's centre: the notice or the 4-second time-out, once.
#include <cmath>

#include "engine/core/time.h"
#include "game/rewards/fortune_wheel.h"
#include "game/tutorial/tasks/tutorial_wait_fortune_wheel_x5.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace kestrel::test {
namespace {

using Tutorial::Tasks::TutorialWaitFortuneWheelX5;

// The wheel and the step are wired together by hand, without a Tutorial or a scene, so a
// completion can come only from the wheel's notice or the step's own timer.
class WheelStep : public TutorialFixture {
protected:
    WheelStep() {
        engine::GameObject* bar = engine::GameObject::Create("fortuneWheel");
        wheel = bar->AddComponent<Puzzle::FortuneWheel>();
        wheel->arrow = &engine::GameObject::Create("arrow", &bar->transform())->transform();
        step = engine::GameObject::Create("Wait For X5")->AddComponent<TutorialWaitFortuneWheelX5>();
        step->fortuneWheel = wheel;
        step->OnComplete = [this](Tutorial::TutorialTask*) { ++completions; };
    }
    // A marker held away from the centre: only the test raises the notice.
    void HoldTheMarker() {
        // One frame runs before the wheel is stopped and its marker moved, so that start-up work
        // done in that frame cannot overwrite either.
        eng->RunFrames(1);
        wheel->isSpining = false;
        wheel->arrow->SetLocalPosition({200, 0, 0});
    }

    Puzzle::FortuneWheel* wheel = nullptr;
    TutorialWaitFortuneWheelX5* step = nullptr;
    int completions = 0;
};

TEST_F(WheelStep, TheCentreNoticeCompletesItOnceAndStopsTheTimer) {
    HoldTheMarker();
    step->Process();
    ASSERT_TRUE(static_cast<bool>(wheel->OnX5));
    // 234 frames, still inside the 4 second limit of 240.
    Seconds(3.9f);
    EXPECT_EQ(completions, 0);
    wheel->OnX5();
    EXPECT_EQ(completions, 1);
    // This flag tells the notice from the time-out, as both complete the step.
    EXPECT_TRUE(step->succeeded());
    EXPECT_FALSE(static_cast<bool>(wheel->OnX5)) << "taken off the wheel";
    // The total is now 4.9 seconds, past the point where a timer left running would have fired.
    Seconds(1);
    EXPECT_EQ(completions, 1) << "the timer was stopped";
}

TEST_F(WheelStep, WithoutTheNoticeItCompletesAfterFourSecondsOfUnscaledTimeAndOnlyOnce) {
    HoldTheMarker();
    engine::Time::SetTimeScale(0);
    step->Process();
    // 237 frames, then 6 more: the 240 frame limit falls between the two checks.
    Seconds(3.95f);
    EXPECT_EQ(completions, 0);
    Seconds(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(step->succeeded());
    EXPECT_FALSE(static_cast<bool>(wheel->OnX5)) << "a late centre cannot complete it again";
    engine::Time::SetTimeScale(1);
}

TEST_F(WheelStep, ASweepingMarkerReachesTheCentreWithinTheTimeOut) {
    // The marker is not held here, so the wheel itself has to raise the notice.
    step->Process();
    for (int frame = 0; frame < 240 && completions == 0; ++frame) eng->RunFrames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(step->succeeded());
    // The loop stops on the frame of completion, so the marker is still where it was when the step
    // finished.
    EXPECT_LT(std::abs(wheel->MarkerPosition()), Puzzle::FortuneWheel::X5_RANGE);
}

}  // namespace
}  // namespace kestrel::test
