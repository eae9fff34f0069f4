#pragma once
#include "engine/ai/decorator.h"

namespace engine::ai {

/// @brief Runs its child and returns Success whether it succeeded or failed; Running
/// while it runs.
class ReturnSuccess : public Decorator {
protected:
    TaskStatus OnUpdate() override;
};

}  // namespace engine::ai
