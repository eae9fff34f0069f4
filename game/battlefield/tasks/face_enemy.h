#pragma once
#include "engine/core/math.h"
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

private:
    // The last direction looked along and its rotation: a unit standing and striking
    // faces the same way frame after frame.
    engine::Vector3 lastDirection_{0, 0, 0};
    engine::Quaternion lastLook_{1, 0, 0, 0};
    bool hasLast_ = false;
};

}  // namespace Puzzle::AI
