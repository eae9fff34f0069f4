#pragma once
#include "game/battlefield/shared_unit_list.h"
#include "game/battlefield/tasks/ai_conditional.h"

namespace Puzzle::AI {

/// @brief Copies the unit's enemy list into `enemies` and logs its size. Always Success
/// (Failure only on an object without a unit).
class FindAllEnemy : public AIConditional {
public:
    Shared::SharedUnitList enemies;

protected:
    engine::ai::TaskStatus OnUpdate() override;
};

}  // namespace Puzzle::AI
