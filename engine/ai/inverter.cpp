/*
 * Swaps the child's finished outcome on each tick; a missing child gives Failure directly, which
 * is not swapped.
 */
#include "engine/ai/inverter.h"

namespace engine::ai {

TaskStatus Inverter::OnUpdate() {
    if (!child_) return TaskStatus::Failure;
    switch (child_->Tick()) {
        case TaskStatus::Success: return TaskStatus::Failure;
        case TaskStatus::Failure: return TaskStatus::Success;
        default: return TaskStatus::Running;
    }
}

}  // namespace engine::ai
