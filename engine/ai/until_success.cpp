/*
 * Ticks the child once per update and turns its Failure into Running; with no child it returns
 * Failure.
 */
#include "engine/ai/until_success.h"

namespace engine::ai {

TaskStatus UntilSuccess::OnUpdate() {
    if (!child_) return TaskStatus::Failure;
    return child_->Tick() == TaskStatus::Success ? TaskStatus::Success : TaskStatus::Running;
}

}  // namespace engine::ai
