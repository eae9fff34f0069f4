#pragma once
#include "engine/ai/decorator.h"

namespace engine::ai {

/// @brief Runs its child again and again until it fails, one run per tick. Returns
/// Failure (the outcome of the child) when the child fails; Running while it runs and
/// after each success (the child starts again on the next tick); never Success. Wrap it
/// in ReturnSuccess to go on after the loop.
class UntilFailure : public Decorator {
protected:
    TaskStatus OnUpdate() override;
};

}  // namespace engine::ai
