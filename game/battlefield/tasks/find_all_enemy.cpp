/*
 * Fills the tree's enemy list from the unit, dead enemies included; a unit given no list yields an
 * empty one.
 */
#include "game/battlefield/tasks/find_all_enemy.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace Puzzle::AI {

using engine::ai::TaskStatus;

TaskStatus FindAllEnemy::OnUpdate() {
    if (!Unit) return TaskStatus::Failure;
    enemies = Unit->GetEnemies();
    engine::Debug::Log(fmt::format("CALL FIND ALL ENEMY. ENEMY COUNT: {0}", enemies.Value().size()));
    return TaskStatus::Success;
}

}  // namespace Puzzle::AI
