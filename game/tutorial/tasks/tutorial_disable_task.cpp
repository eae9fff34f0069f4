/*
 * Deactivates the listed objects in order and then completes; empty references are skipped, so
 * even an empty list lets the tutorial go on.
 */
#include "game/tutorial/tasks/tutorial_disable_task.h"

namespace Tutorial::Tasks {

void TutorialDisableTask::Process() {
    for (const engine::Ref<engine::GameObject>& object : disableObjects)
        if (engine::GameObject* go = object.get()) go->SetActive(false);
    Complete();
}

void TutorialDisableTask::RemapReferences(const engine::CloneMap& map) {
    TutorialTask::RemapReferences(map);
    for (engine::Ref<engine::GameObject>& object : disableObjects) map.Remap(object);
}

}  // namespace Tutorial::Tasks
