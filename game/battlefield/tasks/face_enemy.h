#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "game/battlefield/shared_unit.h"
#include "game/battlefield/tasks/ai_action.h"

namespace Puzzle::AI {

/// @brief Turns the unit at once to look along the horizontal direction to `enemy`.
/// Success (also when the enemy stands exactly on the unit and there is no direction);
/// Failure when `enemy` is none.
class FaceEnemy : public AIAction {
public:
    Shared::SharedUnit enemy;

protected:
    engine::ai::TaskStatus OnUpdate() override;

private:
    // The last direction looked along and its rotation: a unit standing and striking
    // faces the same way frame after frame.
    engine::Vector3 lastDirection_{0, 0, 0};
    engine::Quaternion lastLook_{1, 0, 0, 0};
    bool hasLast_ = false;
    // What the unit's transform held after the last turn: while its local rotation, its
    // parent and the parent's world version are the same, turning again to lastLook_
    // would write the very same bits, so it is skipped.
    engine::Quaternion appliedLocal_{1, 0, 0, 0};
    const engine::Transform* appliedParent_ = nullptr;
    uint32_t appliedParentVersion_ = 0;
    bool applied_ = false;
};

}  // namespace Puzzle::AI
