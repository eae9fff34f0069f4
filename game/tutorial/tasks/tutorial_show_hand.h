#pragma once
// The victory popup's pointing step: when there is a hand and `rotatingAndOffset` is
// set, the hand taps there with that transform's local rotation. Sends the progress
// "tutorial_2_tutorial_progress_1", logs "tutorial_2_step_1" and completes at once (the
// hand keeps showing).
#include "engine/core/transform.h"
#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialShowHand final : public engine::ComponentOf<TutorialShowHand, TutorialTask> {
public:
    static constexpr const char* PROGRESS = "tutorial_2_tutorial_progress_1";
    static constexpr const char* STEP = "tutorial_2_step_1";

    engine::Ref<engine::Transform> rotatingAndOffset;

    void Process() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Tutorial::Tasks
