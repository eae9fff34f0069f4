#pragma once
#include "game/battlefield/shared_unit.h"
#include "game/battlefield/tasks/ai_action.h"

namespace Puzzle::AI {

/// @brief Unit.Attack(enemy). Success at once, also while the unit is cooling down: a
/// tree that repeats it attacks at the unit's rate. Failure when `enemy` is none.
class Attack : public AIAction {
public:
    Shared::SharedUnit enemy;

protected:
    engine::ai::TaskStatus OnUpdate() override;
};

}  // namespace Puzzle::AI
