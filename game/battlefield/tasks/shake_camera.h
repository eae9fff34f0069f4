#pragma once
#include "game/battlefield/camera_shake.h"
#include "game/battlefield/tasks/ai_action.h"

namespace Puzzle::AI {

/// @brief Shakes the game's camera (CameraShake) for `duration` seconds by `amount`.
/// Success, also when the scene has no camera shake (nothing happens then).
class ShakeCamera : public AIAction {
public:
    float duration = 0.2f;
    float amount = 0.1f;

protected:
    void OnAwake() override;
    engine::ai::TaskStatus OnUpdate() override;

private:
    engine::Ref<Components::CameraShake> _shake;
};

}  // namespace Puzzle::AI
