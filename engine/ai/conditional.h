#pragma once
#include "engine/ai/task.h"

namespace engine::ai {

/// @brief Base of leaf tasks that test something. Returns Success when the condition
/// holds and Failure when it does not; a condition answers in one tick (Running is
/// allowed but unusual).
class Conditional : public Task {};

}  // namespace engine::ai
