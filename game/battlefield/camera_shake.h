#pragma once
// Shakes the object it sits on (the game's camera): for `duration` seconds of unscaled
// time the object is put, every frame, at its resting local position plus a random
// offset inside a sphere of radius `amount`, and then back at rest.
//
// A new shake stops the running one; the camera is first put back where that one
// found it, so shakes in quick succession never drift the camera.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Components {

class CameraShake : public engine::ComponentOf<CameraShake> {
public:
    void Shake(float duration, float amount);
    bool IsShaking() const { return _shaking; }

    // The camera-shake component of the loaded scenes, or none.
    static CameraShake* Find();

    void OnDisable() override;

private:
    engine::Routine ShakeRoutine(float duration, float amount);

    engine::RoutineHandle _shake;
    engine::Vector3 _rest{0, 0, 0};
    bool _shaking = false;
};

}  // namespace Components
