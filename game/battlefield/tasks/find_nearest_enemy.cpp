/*
 * Asks the unit for its nearest living enemy; the answer is stored even when none, so no earlier
 * target lingers.
 */
#include "game/battlefield/tasks/find_nearest_enemy.h"

#include "engine/ai/behavior_tree.h"

namespace Puzzle::AI {

using engine::ai::TaskStatus;

TaskStatus FindNearestEnemy::OnUpdate() {
    Puzzle::Unit* nearest = Unit ? Unit->FindNearestEnemy() : nullptr;
    enemy = engine::Ref<Puzzle::Unit>(nearest);
    if (nearest) return TaskStatus::Success;
    if (Owner()) Owner()->SendEvent("Complete");
    return TaskStatus::Failure;
}

}  // namespace Puzzle::AI
