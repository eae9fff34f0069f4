#pragma once
#include "game/battlefield/shared_unit.h"
#include "game/battlefield/tasks/ai_conditional.h"

namespace Puzzle::AI {

/// @brief Picks the nearest living enemy into `enemy`. Success with `enemy` set; when no
/// enemy lives, `enemy` becomes none, the event "Complete" is sent to the tree and the
/// task fails.
class FindNearestEnemy : public AIConditional {
public:
    Shared::SharedUnit enemy;

protected:
    engine::ai::TaskStatus OnUpdate() override;
};

}  // namespace Puzzle::AI
