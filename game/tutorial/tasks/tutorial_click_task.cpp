/*
 * Points the hand at a button and waits for one click: Process hooks a listener, the listener
 * calls OnClick, and StopListening unhooks it again. _listener and _listenedButton are set and
 * cleared together, and the id 0 means that nothing is hooked.
 */
#include "game/tutorial/tasks/tutorial_click_task.h"

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace Tutorial::Tasks {

namespace {

// Where the button is for the player: the middle of its rect (its pivot may sit on an
// edge), or its position when it has no rect.
engine::Vector3 PointOf(const engine::ui::Button& button) {
    if (const auto* rect = button.GetComponent<engine::ui::RectTransform>()) {
        const engine::Vector2 centre = rect->screenCenter();
        return {centre.x, centre.y, button.transform().position().z};
    }
    return button.transform().position();
}

}  // namespace

void TutorialClickTask::Process() {
    engine::ui::Button* target = button.get();
    if (!target) {
        // Nothing to click would hold the tutorial here for good.
        engine::Debug::LogWarning("tutorial_" + task_id + "_step_" + process_id + ": no button; step skipped");
        Complete();
        return;
    }
    // A step run again would otherwise leave its earlier listener on the button and react twice to
    // one click.
    StopListening();
    // The button may outlive this task; through the Ref, a late click finds no task and does
    // nothing.
    const engine::Ref<TutorialClickTask> self(this);
    _listener = target->onClick.Add([self] {
        if (TutorialClickTask* task = self.get()) task->OnClick();
    });
    _listenedButton = target;
    if (TutorialHand* h = hand.get()) {
        // Saved even when no anchor turns the hand, because OnClick restores it in both cases.
        _handRotation = h->transform().localRotation();
        if (engine::Transform* anchor = rotatingAndOffset.get()) {
            h->SuggestClickTarget(anchor->position());
            h->transform().SetLocalRotation(anchor->localRotation());
        } else {
            h->SuggestClickTarget(PointOf(*target));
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
    // Unhooked before Complete, so whatever follows the step finds it no longer listening.
    StopListening();
    Complete();
}

void TutorialClickTask::StopListening() {
    // The button may be gone by now; then only the fields are reset.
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
    // A clone has hooked nothing itself; with the copied id it could remove the original's
    // listener.
    _listener = 0;
    _listenedButton.reset();
}

}  // namespace Tutorial::Tasks
