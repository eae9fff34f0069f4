#pragma once
#include "game/battlefield/tasks/ai_action.h"

namespace Puzzle::AI {

/// @brief Ends the unit's fight with the win pose (Unit.SetWin, which also switches the
/// tree off). Success.
class Victory : public AIAction {
protected:
    engine::ai::TaskStatus OnUpdate() override;
};

}  // namespace Puzzle::AI
