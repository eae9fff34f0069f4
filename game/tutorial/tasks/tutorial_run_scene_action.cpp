#include "game/tutorial/tasks/tutorial_run_scene_action.h"

namespace Tutorial::Tasks {

void TutorialRunSceneAction::Process() {
    // A copy: a callback may change the list.
    const std::vector<std::function<void()>> callbacks = action;
    for (const std::function<void()>& callback : callbacks)
        if (callback) callback();
    Complete();
}

}  // namespace Tutorial::Tasks
