#pragma once
#include "game/battlefield/shared_unit.h"
#include "game/battlefield/tasks/ai_action.h"

namespace Puzzle::AI {

/// @brief Turns the unit at once to look along the horizontal direction to `enemy`.
/// Success (also when the enemy stands exactly on the unit and there is no direction);
/// Failure when `enemy` is none.
class FaceEnemy : public AIAction {
public:
    Shared::SharedUnit enemy;

protected:
    engine::ai::TaskStatus OnUpdate() override;
};

}  // namespace Puzzle::AI
