/*
 * Ticks the child and turns either finished outcome into Success, though a missing child gives
 * Failure.
 */
#include "engine/ai/return_success.h"

namespace engine::ai {

TaskStatus ReturnSuccess::OnUpdate() {
    if (!child_) return TaskStatus::Failure;
    return child_->Tick() == TaskStatus::Running ? TaskStatus::Running : TaskStatus::Success;
}

}  // namespace engine::ai
