/*
 * Maps each status to a string literal, so the returned view stays valid; other values give a
 * question mark.
 */
#include "engine/ai/task_status.h"

namespace engine::ai {

std::string_view ToString(TaskStatus status) {
    switch (status) {
        case TaskStatus::Inactive: return "Inactive";
        case TaskStatus::Failure: return "Failure";
        case TaskStatus::Success: return "Success";
        case TaskStatus::Running: return "Running";
    }
    return "?";
}

}  // namespace engine::ai
