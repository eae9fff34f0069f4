/*
 * Puts the unit into its winning state, which also drops its pending attacks.
 */
#include "game/battlefield/tasks/victory.h"

namespace Puzzle::AI {

using engine::ai::TaskStatus;

TaskStatus Victory::OnUpdate() {
    if (!Unit) return TaskStatus::Failure;
    Unit->SetWin();
    return TaskStatus::Success;
}

}  // namespace Puzzle::AI
