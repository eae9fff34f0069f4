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
        if (MateInFront(range)) return TaskStatus::Running;
    }

    if (!Unit->IsMoving()) Unit->SetMoving();
    const float dt = engine::Time::deltaTime();
    Vector3 direction = target->transform().position() - self.position();
    direction.y = 0;
    if (glm::dot(direction, direction) > 1e-12f) {
        const engine::Quaternion look = engine::math::LookRotation(direction);
        self.SetRotation(engine::math::Slerp(self.rotation(), look, dt * pace.speed));
    }
    self.SetPosition(self.position() + self.forward() * (pace.speed * dt));
    return TaskStatus::Running;
}

bool MoveUtilInAttackRange::MateInFront(float range) const {
    const engine::Transform& self = Unit->transform();
    const engine::Ray ray(self.position(), self.forward());
    const int hits = engine::Physics::RaycastNonAlloc(ray, _rayHits, range, _unitMask);
    for (int i = 0; i < hits; ++i) {
        const engine::Collider* hit = _rayHits[static_cast<size_t>(i)].collider();
        if (!hit || hit->gameObject() == Unit->gameObject()) continue;
        // The nearest thing in front decides: a team mate makes the unit wait.
        return hit->CompareTag(Entity::TeamTag(Unit->team));
    }
    return false;
}

}  // namespace Puzzle::AI
