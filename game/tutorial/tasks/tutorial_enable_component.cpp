/*
 * Switches one component on and completes in the same call, even when the reference is empty.
 */
#include "game/tutorial/tasks/tutorial_enable_component.h"

namespace Tutorial::Tasks {

void TutorialEnableComponent::Process() {
    if (engine::Component* c = component.get()) c->SetEnabled(true);
    Complete();
}

void TutorialEnableComponent::RemapReferences(const engine::CloneMap& map) {
    TutorialTask::RemapReferences(map);
    map.Remap(component);
}

}  // namespace Tutorial::Tasks
