/*
 * Passes the tree's chosen enemy to the unit's own attack method, which queues the blow.
 */
#include "game/battlefield/tasks/attack.h"

namespace Puzzle::AI {

using engine::ai::TaskStatus;

TaskStatus Attack::OnUpdate() {
    Puzzle::Unit* target = enemy.Value().get();
    if (!Unit || !target) return TaskStatus::Failure;
    Unit->Attack(target);
    return TaskStatus::Success;
}

}  // namespace Puzzle::AI
