/*
 * Hands the tree's whole enemy list to the unit's area attack in one call.
 */
#include "game/battlefield/tasks/attack_enemies.h"

namespace Puzzle::AI {

using engine::ai::TaskStatus;

TaskStatus AttackEnemies::OnUpdate() {
    if (!Unit) return TaskStatus::Failure;
    Unit->Attack(enemies.Value());
    return TaskStatus::Success;
}

}  // namespace Puzzle::AI
