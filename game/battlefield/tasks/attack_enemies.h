#pragma once
#include "game/battlefield/shared_unit_list.h"
#include "game/battlefield/tasks/ai_action.h"

namespace Puzzle::AI {

/// @brief Unit.Attack(enemies), an area attack. Success at once, also while cooling down.
class AttackEnemies : public AIAction {
public:
    Shared::SharedUnitList enemies;

protected:
    engine::ai::TaskStatus OnUpdate() override;
};

}  // namespace Puzzle::AI
