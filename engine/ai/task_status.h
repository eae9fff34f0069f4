#pragma once
// The outcome of one tick of a task.
#include <string_view>

namespace engine::ai {

enum class TaskStatus {
    Inactive,  // never ticked, or stopped from outside before it finished
    Failure,
    Success,
    Running,  // not finished: ticked again on the next tick of the tree
};

std::string_view ToString(TaskStatus status);

}  // namespace engine::ai
