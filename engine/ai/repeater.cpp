/*
 * Counts finished child runs across ticks and turns them into the repeater's own result.
 */
#include "engine/ai/repeater.h"

#include <limits>

namespace engine::ai {

TaskStatus Repeater::OnUpdate() {
    if (!child_) return TaskStatus::Failure;
    if (!repeatForever && runs_ >= count) return TaskStatus::Success;
    const TaskStatus result = child_->Tick();
    if (result == TaskStatus::Running) return TaskStatus::Running;
    if (result == TaskStatus::Failure && endOnFailure) return TaskStatus::Failure;
    // Stops at the int maximum, since an endless repeater would otherwise overflow the signed
    // counter.
    if (runs_ < std::numeric_limits<int>::max()) ++runs_;
    // With count 2, the first finished run returns Running and the second Success.
    return !repeatForever && runs_ >= count ? TaskStatus::Success : TaskStatus::Running;
}

}  // namespace engine::ai
