#pragma once
#include <array>
#include <span>

#include "engine/physics/raycast_hit.h"
#include "game/battlefield/shared_unit.h"
#include "game/battlefield/tasks/ai_action.h"

namespace engine {
class Collider;
}

namespace Puzzle::AI {

/// @brief Walks a Melee or Boss unit until an opposing unit stands in its range box.
/// Success at once for a Ranger (Rangers fight from where they stand) and once an
/// opposing unit is inside the box (walking stops); Failure when `enemy` has no health
/// left; Running while it walks towards `enemy`, and while it waits behind a team mate
/// standing in front of it within attack range (without touching the walking state),
/// unless that mate is a walker that would wait on this unit in turn.
///
/// The box is centred on the unit and turned with it: half extents 0.5 sideways, 1 up
/// and down and `stat.attackRange` forward and back, on the layer "Unit", at most 10
/// colliders (a buffer made with the task, so a tick allocates nothing).
class MoveUtilInAttackRange : public AIAction {
public:
    Shared::SharedUnit enemy;

    static constexpr int kBufferSize = 10;

protected:
    void OnAwake() override;
    engine::ai::TaskStatus OnUpdate() override;

private:
    // `inBox`: the results of this unit's range box query, made just before.
    bool MateInFront(float range, std::span<engine::Collider* const> inBox) const;
    // The first collider on the layer "Unit" along `unit`'s forward ray, past its own.
    // The ray runs from the unit's centre along the middle of its range box: with that
    // box's results at hand the world looks only near the box.
    const engine::Collider* FirstInFront(const Puzzle::Unit& unit, float range,
                                         std::span<engine::Collider* const> inBox = {}) const;

    std::array<engine::Collider*, kBufferSize> _overlapResults{};
    // The ray starts inside the unit's own collider, which it does not report; a few
    // slots let it look past anything else that is not a unit of either team.
    mutable std::array<engine::RaycastHit, 4> _rayHits{};
    int _unitMask = 0;
};

}  // namespace Puzzle::AI
