#pragma once
#include "engine/ai/decorator.h"

namespace engine::ai {

/// @brief Runs its child again and again until it succeeds, one run per tick. Returns
/// Success when the child succeeds; Running while it runs and after each failure (the
/// child starts again on the next tick); never Failure.
class UntilSuccess : public Decorator {
protected:
    TaskStatus OnUpdate() override;
};

}  // namespace engine::ai
