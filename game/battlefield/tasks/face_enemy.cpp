/*
 * Turns the unit to face its enemy on the ground plane, keeping two results between ticks. A new
 * look rotation is computed when the direction's bits change, and the transform is written when
 * that happened or when something else changed the unit's rotation or its parent. A pair standing
 * still thus costs a few comparisons a tick.
 */
#include "game/battlefield/tasks/face_enemy.h"

#include "engine/core/same_bits.h"

namespace Puzzle::AI {

using engine::ai::TaskStatus;

TaskStatus FaceEnemy::OnUpdate() {
    const Puzzle::Unit* target = enemy.Value().get();
    if (!Unit || !target) return TaskStatus::Failure;
    engine::Transform& self = Unit->transform();
    engine::Vector3 direction = target->transform().position() - self.position();
    direction.y = 0;
    if (glm::dot(direction, direction) > 1e-12f) {
        if (!hasLast_ || !engine::SameBits(direction, lastDirection_)) {
            lastDirection_ = direction;
            lastLook_ = engine::math::LookRotation(direction);
            hasLast_ = true;
            applied_ = false;
        }
        const engine::Transform* parent = self.parent();
        const bool unchanged = applied_ && parent == appliedParent_ &&
                               (!parent || parent->worldVersion() == appliedParentVersion_) &&
                               engine::SameBits(self.localRotation(), appliedLocal_);
        if (!unchanged) {
            self.SetRotation(lastLook_);  // reads the parent's rotation, so its version moves on any change
            appliedLocal_ = self.localRotation();
            appliedParent_ = parent;
            // The 0 stored without a parent is not compared later: the check reads a version only
            // where a parent exists.
            appliedParentVersion_ = parent ? parent->worldVersion() : 0;
            applied_ = true;
        }
    }
    return TaskStatus::Success;
}

}  // namespace Puzzle::AI
