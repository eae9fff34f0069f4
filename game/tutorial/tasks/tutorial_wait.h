#pragma once
// Completes after `duration` seconds of unscaled time.
#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialWait final : public engine::ComponentOf<TutorialWait, TutorialTask> {
public:
    float duration = 0;

    void Process() override;

private:
    engine::Routine WaitThenComplete();
};

}  // namespace Tutorial::Tasks
