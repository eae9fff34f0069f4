/*
 * Looks the camera shake up once on waking, then triggers it on each update of the task.
 */
#include "game/battlefield/tasks/shake_camera.h"

namespace Puzzle::AI {

using engine::ai::TaskStatus;

void ShakeCamera::OnAwake() {
    AIAction::OnAwake();
    _shake = Components::CameraShake::Find();
}

TaskStatus ShakeCamera::OnUpdate() {
    if (_shake) _shake->Shake(duration, amount);
    return TaskStatus::Success;
}

}  // namespace Puzzle::AI
