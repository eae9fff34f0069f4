/*
 * Ticks the child and turns either finished outcome into Failure, which a missing child gives too.
 */
#include "engine/ai/return_failure.h"

namespace engine::ai {

TaskStatus ReturnFailure::OnUpdate() {
    if (!child_) return TaskStatus::Failure;
    return child_->Tick() == TaskStatus::Running ? TaskStatus::Running : TaskStatus::Failure;
}

}  // namespace engine::ai
