#pragma once
#include "engine/ai/task.h"

namespace engine::ai {

/// @brief Base of leaf tasks that act (move, attack, wait). Returns what its OnUpdate
/// returns: Success when the act is done, Failure when it cannot be done, Running while
/// it goes on over several ticks.
class Action : public Task {};

}  // namespace engine::ai
