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
    if (glm::dot(direction, direction) > 1e-12f) {
        if (!hasLast_ || std::memcmp(&direction, &lastDirection_, sizeof direction) != 0) {
            lastDirection_ = direction;
            lastLook_ = engine::math::LookRotation(direction);
            hasLast_ = true;
        }
        self.SetRotation(lastLook_);
    }
    return TaskStatus::Success;
}

}  // namespace Puzzle::AI
