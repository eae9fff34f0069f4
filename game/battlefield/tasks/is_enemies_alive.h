#pragma once
#include "game/battlefield/shared_unit_list.h"
#include "game/battlefield/tasks/ai_conditional.h"

namespace Puzzle::AI {

/// @brief Walks `enemies` in order, logging each one's state, up to the first living one.
/// Success when one lives; otherwise the event "Complete" is sent to the tree and the
/// task fails.
class IsEnemiesAlive : public AIConditional {
public:
    Shared::SharedUnitList enemies;

protected:
    engine::ai::TaskStatus OnUpdate() override;
};

}  // namespace Puzzle::AI
