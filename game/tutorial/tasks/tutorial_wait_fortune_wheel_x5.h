#pragma once
// Waits for the fortune wheel's marker to reach the centre (its OnX5 notice), at most
// 4 s of unscaled time. The first of the two completes the step: the notice (the
// callback is taken off the wheel and the timer stopped) or the time-out (the callback
// is taken off too, so a later notice cannot complete the step a second time).
#include "engine/core/routine.h"
#include "game/rewards/fortune_wheel.h"
#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialWaitFortuneWheelX5 final : public engine::ComponentOf<TutorialWaitFortuneWheelX5, TutorialTask> {
public:
    static constexpr float TIME_OUT = 4.0f;

    engine::Ref<Puzzle::FortuneWheel> fortuneWheel;

    void Process() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // The wheel reported x5 before the time-out.
    bool succeeded() const { return _success; }

private:
    void OnX5();
    engine::Routine TimeOut();
    void ReleaseWheel();

    bool _waiting = false;
    bool _success = false;
    engine::RoutineHandle _timer;
};

}  // namespace Tutorial::Tasks
