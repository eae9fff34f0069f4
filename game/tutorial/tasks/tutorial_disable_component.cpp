/*
 * Switches one component off and completes in the same call, even when the reference is empty.
 */
#include "game/tutorial/tasks/tutorial_disable_component.h"

namespace Tutorial::Tasks {

void TutorialDisableComponent::Process() {
    if (engine::Component* c = component.get()) c->SetEnabled(false);
    Complete();
}

void TutorialDisableComponent::RemapReferences(const engine::CloneMap& map) {
    TutorialTask::RemapReferences(map);
    map.Remap(component);
}

}  // namespace Tutorial::Tasks
