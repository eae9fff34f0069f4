/*
 * Ticks the child once per update and turns its Success into Running; with no child it fails at
 * once.
 */
#include "engine/ai/until_failure.h"

namespace engine::ai {

TaskStatus UntilFailure::OnUpdate() {
    if (!child_) return TaskStatus::Failure;
    return child_->Tick() == TaskStatus::Failure ? TaskStatus::Failure : TaskStatus::Running;
}

}  // namespace engine::ai
