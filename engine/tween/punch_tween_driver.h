#pragma once
// Punches a Transform's local position or scale: it swings out by the punch vector and
// back in half-waves of falling strength, every other half-wave reversed and weakened
// by the elasticity, and rests exactly at its start value at the end.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_driver.h"

namespace engine {

enum class PunchChannel { LocalPosition, LocalScale };

class PunchTweenDriver final : public TweenDriver {
public:
    PunchTweenDriver(Transform& target, PunchChannel channel, const Vector3& punch, float duration, int vibrato,
                     float elasticity);
    bool Begin(bool relative) override;
    bool Apply(float t) override;

    // The offset from rest at progress t of a punch with `halfWaves` half-waves.
    static Vector3 Offset(const Vector3& punch, int halfWaves, float elasticity, float t);

private:
    Ref<Transform> target_;
    PunchChannel channel_;
    Vector3 punch_;
    Vector3 rest_{0, 0, 0};
    int halfWaves_;
    float elasticity_;
};

}  // namespace engine
