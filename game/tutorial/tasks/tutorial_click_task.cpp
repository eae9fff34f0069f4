#include "game/tutorial/tasks/tutorial_click_task.h"

#include "engine/core/log.h"

namespace Tutorial::Tasks {

void TutorialClickTask::Process() {
    engine::ui::Button* target = button.get();
    if (!target) {
        // Nothing to click would hold the tutorial here for good.
        engine::Debug::LogWarning("tutorial_" + task_id + "_step_" + process_id + ": no button; step skipped");
        Complete();
        return;
    }
    StopListening();
    const engine::Ref<TutorialClickTask> self(this);
    _listener = target->onClick.Add([self] {
        if (TutorialClickTask* task = self.get()) task->OnClick();
    });
    _listenedButton = target;
    if (TutorialHand* h = hand.get()) {
        _handRotation = h->transform().localRotation();
        if (engine::Transform* anchor = rotatingAndOffset.get()) {
            h->SuggestClickTarget(anchor->position());
            h->transform().SetLocalRotation(anchor->localRotation());
        } else {
            h->SuggestClickTarget(target->transform().position());
        }
    }
}

void TutorialClickTask::OnClick() {
    if (TutorialHand* h = hand.get()) {
        SendProgress("tutorial_" + task_id + "_tutorial_progress_" + process_id);
        engine::Debug::Log("tutorial_" + task_id + "_step_" + process_id);
        h->transform().SetLocalRotation(_handRotation);
        h->Hide();
    }
    StopListening();
    Complete();
}

void TutorialClickTask::StopListening() {
    if (engine::ui::Button* listened = _listenedButton.get(); listened && _listener != 0)
        listened->onClick.Remove(_listener);
    _listener = 0;
    _listenedButton.reset();
}

void TutorialClickTask::OnDestroy() { StopListening(); }

void TutorialClickTask::RemapReferences(const engine::CloneMap& map) {
    TutorialTask::RemapReferences(map);
    map.Remap(button);
    map.Remap(rotatingAndOffset);
    _listener = 0;
    _listenedButton.reset();
}

}  // namespace Tutorial::Tasks
