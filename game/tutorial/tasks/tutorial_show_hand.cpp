/*
 * Points the tutorial's hand at an anchor and finishes within the same call.
 */
#include "game/tutorial/tasks/tutorial_show_hand.h"

#include "engine/core/log.h"

namespace Tutorial::Tasks {

void TutorialShowHand::Process() {
    TutorialHand* h = hand.get();
    // Without a hand or an anchor just the pointing is skipped; the step still reports and
    // completes.
    if (engine::Transform* anchor = rotatingAndOffset.get(); h && anchor) {
        h->SuggestClickTarget(anchor->position());
        h->transform().SetLocalRotation(anchor->localRotation());
    }
    SendProgress(PROGRESS);
    engine::Debug::Log(STEP);
    Complete();
}

void TutorialShowHand::RemapReferences(const engine::CloneMap& map) {
    TutorialTask::RemapReferences(map);
    map.Remap(rotatingAndOffset);
}

}  // namespace Tutorial::Tasks
