/*
 * Activates the listed objects in order and then completes; empty references are skipped, so even
 * an empty list lets the tutorial go on.
 */
#include "game/tutorial/tasks/tutorial_enable_task.h"

namespace Tutorial::Tasks {

void TutorialEnableTask::Process() {
    for (const engine::Ref<engine::GameObject>& object : enableObjects)
        if (engine::GameObject* go = object.get()) go->SetActive(true);
    Complete();
}

void TutorialEnableTask::RemapReferences(const engine::CloneMap& map) {
    TutorialTask::RemapReferences(map);
    for (engine::Ref<engine::GameObject>& object : enableObjects) map.Remap(object);
}

}  // namespace Tutorial::Tasks
