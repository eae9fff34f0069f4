#pragma once
// A step that waits for a click of `button`. The hand taps at `rotatingAndOffset` (and
// takes its local rotation) when that is set, else at the middle of the button. On the
// click: the
// progress "tutorial_<task_id>_tutorial_progress_<process_id>" is sent, the step is
// logged as "tutorial_<task_id>_step_<process_id>", the hand gets its rotation back and
// hides (all of this only when there is a hand); then the step completes and stops
// listening to the button.
#include <string>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialClickTask final : public engine::ComponentOf<TutorialClickTask, TutorialTask> {
public:
    std::string task_id;
    std::string process_id;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Transform> rotatingAndOffset;

    void Process() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

    bool isListening() const { return _listener != 0; }

private:
    void OnClick();
    void StopListening();

    int _listener = 0;
    engine::Ref<engine::ui::Button> _listenedButton;
    engine::Quaternion _handRotation{1, 0, 0, 0};
};

}  // namespace Tutorial::Tasks
