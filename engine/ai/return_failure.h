#pragma once
#include "engine/ai/decorator.h"

namespace engine::ai {

/// @brief Runs its child and returns Failure whether it succeeded or failed; Running
/// while it runs.
class ReturnFailure : public Decorator {
protected:
    TaskStatus OnUpdate() override;
};

}  // namespace engine::ai
