/*
 * Races a callback on the wheel against a timer. Whichever comes first clears _waiting, takes the
 * callback off the wheel and completes the step, and the loser then finds _waiting false and does
 * nothing. With no wheel set, the timer alone ends the step.
 */
#include "game/tutorial/tasks/tutorial_wait_fortune_wheel_x5.h"

namespace Tutorial::Tasks {

void TutorialWaitFortuneWheelX5::Process() {
    _waiting = true;
    _success = false;
    if (Puzzle::FortuneWheel* wheel = fortuneWheel.get()) {
        const engine::Ref<TutorialWaitFortuneWheelX5> self(this);
        wheel->OnX5 = [self] {
            if (TutorialWaitFortuneWheelX5* task = self.get()) task->OnX5();
        };
    }
    _timer = StartCoroutine(TimeOut());
}

void TutorialWaitFortuneWheelX5::OnX5() {
    if (!_waiting) return;
    _waiting = false;
    _success = true;
    // Taken off first: the callback running now is not touched after this.
    ReleaseWheel();
    if (_timer) StopCoroutine(_timer);
    _timer = {};
    Complete();
}

engine::Routine TutorialWaitFortuneWheelX5::TimeOut() {
    co_await engine::WaitForSecondsRealtime(TIME_OUT);
    // This routine is past its wait and ends by itself, so the handle is dropped and not stopped.
    _timer = {};
    if (!_waiting || _success) co_return;
    _waiting = false;
    ReleaseWheel();
    Complete();
}

void TutorialWaitFortuneWheelX5::ReleaseWheel() {
    if (Puzzle::FortuneWheel* wheel = fortuneWheel.get()) wheel->OnX5 = nullptr;
}

void TutorialWaitFortuneWheelX5::RemapReferences(const engine::CloneMap& map) {
    TutorialTask::RemapReferences(map);
    map.Remap(fortuneWheel);
}

}  // namespace Tutorial::Tasks
