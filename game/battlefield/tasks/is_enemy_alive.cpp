/*
 * Tests the stored enemy alone; the task's own unit plays no part here.
 */
#include "game/battlefield/tasks/is_enemy_alive.h"

namespace Puzzle::AI {

using engine::ai::TaskStatus;

TaskStatus IsEnemyAlive::OnUpdate() {
    const Puzzle::Unit* target = enemy.Value().get();
    return target && target->IsAlive() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace Puzzle::AI
