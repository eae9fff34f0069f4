/*
 * Ticks children from a saved index, so those that already failed are not tried again while a
 * later one runs.
 */
#include "engine/ai/selector.h"

namespace engine::ai {

TaskStatus Selector::OnUpdate() {
    while (current_ < children_.size()) {
        const TaskStatus result = children_[current_]->Tick();
        if (result != TaskStatus::Failure) return result;
        ++current_;
    }
    return TaskStatus::Failure;
}

}  // namespace engine::ai
