/*
 * Turns the unit towards its enemy on the ground plane, storing the last look and the last written
 * transform so an unchanged frame skips the maths and the write.
 */
#include "game/battlefield/tasks/face_enemy.h"

#include <cstring>

namespace Puzzle::AI {

using engine::ai::TaskStatus;

TaskStatus FaceEnemy::OnUpdate() {
    const Puzzle::Unit* target = enemy.Value().get();
    if (!Unit || !target) return TaskStatus::Failure;
    engine::Transform& self = Unit->transform();
    engine::Vector3 direction = target->transform().position() - self.position();
    direction.y = 0;
    // The length is squared, so a gap under 0.000001 units counts as no direction and leaves the
    // rotation alone.
    if (glm::dot(direction, direction) > 1e-12f) {
        if (!hasLast_ || std::memcmp(&direction, &lastDirection_, sizeof direction) != 0) {
            lastDirection_ = direction;
            lastLook_ = engine::math::LookRotation(direction);
            hasLast_ = true;
            // A new look must be written even if nobody else has touched the transform.
            applied_ = false;
        }
        const engine::Transform* parent = self.parent();
        const bool unchanged = applied_ && parent == appliedParent_ &&
                               (!parent || parent->worldVersion() == appliedParentVersion_) &&
                               std::memcmp(&self.localRotation(), &appliedLocal_, sizeof appliedLocal_) == 0;
        if (!unchanged) {
            self.SetRotation(lastLook_);  // reads the parent's rotation, so its version moves on any change
            appliedLocal_ = self.localRotation();
            appliedParent_ = parent;
            // Read after SetRotation, which can itself move the parent's version.
            appliedParentVersion_ = parent ? parent->worldVersion() : 0;
            applied_ = true;
        }
    }
    return TaskStatus::Success;
}

}  // namespace Puzzle::AI
