/*
 * Ticks children from a saved index, so those that already succeeded are not repeated while a
 * later one runs.
 */
#include "engine/ai/sequence.h"

namespace engine::ai {

TaskStatus Sequence::OnUpdate() {
    while (current_ < children_.size()) {
        const TaskStatus result = children_[current_]->Tick();
        if (result != TaskStatus::Success) return result;
        ++current_;
    }
    return TaskStatus::Success;
}

}  // namespace engine::ai
