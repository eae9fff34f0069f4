#pragma once
// A tree variable holding a list of units (see shared_unit.h).
#include "engine/ai/shared_variable.h"
#include "game/battlefield/unit.h"

namespace Puzzle::AI::Shared {

using SharedUnitList = engine::ai::SharedVariable<UnitList>;

}  // namespace Puzzle::AI::Shared
