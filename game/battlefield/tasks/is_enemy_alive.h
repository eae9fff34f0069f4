#pragma once
#include "game/battlefield/shared_unit.h"
#include "game/battlefield/tasks/ai_conditional.h"

namespace Puzzle::AI {

/// @brief Failure when `enemy` has no health left (or is none), else Success.
class IsEnemyAlive : public AIConditional {
public:
    Shared::SharedUnit enemy;

protected:
    engine::ai::TaskStatus OnUpdate() override;
};

}  // namespace Puzzle::AI
