/*
 * Moves the object by random offsets around a stored rest position for a set time, one offset per
 * frame. The rest position and the running flag are shared by the routine, a restart and
 * disabling, and each of these ends by putting the object back at rest.
 */
#include "game/battlefield/camera_shake.h"

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace Components {

namespace {
// Draws points from the cube of side 2 until one lies in the unit sphere, which keeps the spread
// even. (0.9, 0.9, 0) has squared length 1.62 and is drawn again.
engine::Vector3 InsideUnitSphere() {
    for (;;) {
        const engine::Vector3 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                                engine::Random::Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1) return p;
    }
}
}  // namespace

CameraShake* CameraShake::Find() { return engine::FindObjectOfType<CameraShake>(); }

void CameraShake::Shake(float duration, float amount) {
    if (_shaking) {
        StopCoroutine(_shake);
        transform().SetLocalPosition(_rest);
    }
    // Read only after a running shake was undone; otherwise its offset would become the new rest.
    _rest = transform().localPosition();
    _shaking = true;
    _shake = StartCoroutine(ShakeRoutine(duration, amount));
}

void CameraShake::OnDisable() {
    // Routines end with the object; leave the camera at rest rather than mid-shake.
    if (!_shaking) return;
    _shaking = false;
    transform().SetLocalPosition(_rest);
}

engine::Routine CameraShake::ShakeRoutine(float duration, float amount) {
    float elapsed = 0;
    while (elapsed < duration) {
        transform().SetLocalPosition(_rest + InsideUnitSphere() * amount);
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    transform().SetLocalPosition(_rest);
    _shaking = false;
}

}  // namespace Components
