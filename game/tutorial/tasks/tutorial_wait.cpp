/*
 * Process starts a coroutine and returns; the step completes when the wait inside it ends.
 */
#include "game/tutorial/tasks/tutorial_wait.h"

namespace Tutorial::Tasks {

void TutorialWait::Process() { StartCoroutine(WaitThenComplete()); }

engine::Routine TutorialWait::WaitThenComplete() {
    co_await engine::WaitForSecondsRealtime(duration);
    Complete();
}

}  // namespace Tutorial::Tasks
