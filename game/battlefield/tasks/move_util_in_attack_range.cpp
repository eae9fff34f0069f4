/*
 * Walks a unit towards its enemy and decides each tick between stopping, waiting and stepping on.
 * One box query around the unit feeds the first two decisions: an opposing collider in it ends the
 * walk, otherwise the same results narrow the ray that looks for a team mate ahead. When neither
 * applies, the unit turns part of the way to its enemy and steps along its forward axis.
 */
#include "game/battlefield/tasks/move_util_in_attack_range.h"

#include <span>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/ray.h"

namespace Puzzle::AI {

using engine::Vector3;
using engine::ai::TaskStatus;
using Entity::Race;
using Entity::Team;

void MoveUtilInAttackRange::OnAwake() {
    AIAction::OnAwake();
    // The queries take a bit mask, not a layer index: index 3 becomes 8.
    _unitMask = 1 << Puzzle::Unit::UnitLayer();
}

TaskStatus MoveUtilInAttackRange::OnUpdate() {
    if (!Unit) return TaskStatus::Failure;
    if (Unit->race == Race::Ranger) return TaskStatus::Success;
    const Puzzle::Unit* target = enemy.Value().get();
    if (!target || !target->IsAlive()) return TaskStatus::Failure;

    engine::Transform& self = Unit->transform();
    const Data::UnitStat pace = Unit->stat.value_or(Data::UnitStat{});
    const float range = pace.attackRange;
    const int found = engine::Physics::OverlapBoxNonAlloc(self.position(), Vector3(0.5f, 1, range), _overlapResults,
                                                          self.rotation(), _unitMask);
    if (found > 0) {
        const char* opposing = Entity::TeamTag(Unit->team == Team::Player ? Team::Enemy : Team::Player);
        for (int i = 0; i < found; ++i) {
            const engine::Collider* other = _overlapResults[static_cast<size_t>(i)];
            if (other->gameObject() == Unit->gameObject()) continue;
            if (other->CompareTag(opposing)) {
                Unit->StopMoving();
                return TaskStatus::Success;
            }
        }
        const std::span<engine::Collider* const> inBox(_overlapResults.data(), static_cast<size_t>(found));
        // Reached after the whole box was searched, so an opposing unit in range wins over a mate
        // standing in the way.
        if (MateInFront(range, inBox)) return TaskStatus::Running;
    }

    if (!Unit->IsMoving()) Unit->SetMoving();
    const float dt = engine::Time::deltaTime();
    Vector3 direction = target->transform().position() - self.position();
    direction.y = 0;
    if (glm::dot(direction, direction) > 1e-12f) {
        const engine::Quaternion look = engine::math::LookRotation(direction);
        // Closes a share of the remaining angle each tick: 6% at speed 3 and a step of 0.02 s. The
        // move below follows the new forward axis, so the unit walks in a curve, 0.06 units a tick
        // here.
        self.SetRotation(engine::math::Slerp(self.rotation(), look, dt * pace.speed));
    }
    self.SetPosition(self.position() + self.forward() * (pace.speed * dt));
    return TaskStatus::Running;
}

const engine::Collider* MoveUtilInAttackRange::FirstInFront(const Puzzle::Unit& unit, float range,
                                                            std::span<engine::Collider* const> inBox) const {
    const engine::Transform& from = unit.transform();
    const engine::Ray ray(from.position(), from.forward());
    const int hits = inBox.empty()
                         ? engine::Physics::RaycastNonAlloc(ray, _rayHits, range, _unitMask)
                         : engine::Physics::RaycastWithinOverlapNonAlloc(ray, _rayHits, range, inBox, _unitMask);
    for (int i = 0; i < hits; ++i) {
        const engine::Collider* hit = _rayHits[static_cast<size_t>(i)].collider();
        if (hit && hit->gameObject() != unit.gameObject()) return hit;
    }
    return nullptr;
}

bool MoveUtilInAttackRange::MateInFront(float range, std::span<engine::Collider* const> inBox) const {
    // The nearest thing in front decides: a team mate makes the unit wait.
    const engine::Collider* hit = FirstInFront(*Unit, range, inBox);
    if (!hit || !hit->CompareTag(Entity::TeamTag(Unit->team))) return false;
    // Unless that mate walks too and would wait on this unit in turn (two walkers facing
    // each other): then both would wait for ever and the battle would never end. Both
    // walk on instead, each turning towards its own enemy.
    const Puzzle::Unit* mate = hit->gameObject()->GetComponent<Puzzle::Unit>();
    // A Ranger does not walk in this task, so it cannot be waiting on this unit in turn: standing
    // behind it is no deadlock.
    if (!mate || mate->race == Race::Ranger || !mate->stat) return true;
    const engine::Collider* seen = FirstInFront(*mate, mate->stat->attackRange);
    // True means wait. If A and B face each other, B's ray meets A first, the result is false and
    // A walks on; if B looks elsewhere, A waits.
    return !seen || seen->gameObject() != Unit->gameObject();
}

}  // namespace Puzzle::AI
