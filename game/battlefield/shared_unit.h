#pragma once
// Tree variables that hold units. Made implicitly from a unit or a list
// (`enemy = unit->FindNearestEnemy();`); tree assets declare them with the types
// "Unit" and "UnitList" (registered by Puzzle::AI::RegisterUnitTasks).
#include "engine/ai/shared_variable.h"
#include "game/battlefield/unit.h"

namespace Puzzle::AI::Shared {

using SharedUnit = engine::ai::SharedVariable<engine::Ref<Unit>>;

}  // namespace Puzzle::AI::Shared
