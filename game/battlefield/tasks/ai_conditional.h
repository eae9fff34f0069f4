#pragma once
#include "engine/ai/conditional.h"
#include "game/battlefield/unit.h"

namespace Puzzle::AI {

/// @brief Base of the unit's condition tasks: keeps `Unit`, the Unit component of the
/// tree's own object, looked up once when the task wakes (none when the object has no
/// unit; the tasks then fail).
class AIConditional : public engine::ai::Conditional {
public:
    Puzzle::Unit* Unit = nullptr;

protected:
    void OnAwake() override { Unit = GetComponent<Puzzle::Unit>(); }
};

}  // namespace Puzzle::AI
