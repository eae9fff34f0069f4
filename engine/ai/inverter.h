#pragma once
#include "engine/ai/decorator.h"

namespace engine::ai {

/// @brief Runs its child and swaps the outcome: Success when the child failed, Failure
/// when it succeeded, Running while it runs.
class Inverter : public Decorator {
protected:
    TaskStatus OnUpdate() override;
};

}  // namespace engine::ai
