/*
 * Searches the tree's enemy list for a survivor and reports each step to the log. An empty list,
 * or one whose units are all destroyed or dead, ends in the "Complete" event and failure.
 */
#include "game/battlefield/tasks/is_enemies_alive.h"

#include <fmt/format.h>

#include "engine/ai/behavior_tree.h"
#include "engine/core/log.h"

namespace Puzzle::AI {

using engine::Debug;
using engine::ai::TaskStatus;

TaskStatus IsEnemiesAlive::OnUpdate() {
    Debug::Log("Check enemies alive status");
    bool found = false;
    for (const auto& ref : enemies.Value()) {
        const Puzzle::Unit* unit = ref.get();
        if (!unit) continue;  // destroyed: neither alive nor a name to report
        const bool alive = unit->IsAlive();
        Debug::Log(fmt::format("Unit {0} alive status: {1}", unit->gameObject()->name(), alive ? "True" : "False"));
        if (alive) {
            found = true;
            // One survivor settles the answer, so later units are neither checked nor logged.
            break;
        }
    }
    Debug::Log(fmt::format("Result: {0}", found ? "True" : "False"));
    if (found) return TaskStatus::Success;
    if (Owner()) Owner()->SendEvent("Complete");
    return TaskStatus::Failure;
}

}  // namespace Puzzle::AI
