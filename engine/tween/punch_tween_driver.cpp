/*
 * Adds a damped sine offset to a Transform's position or scale. Begin stores the current value as
 * rest and has to run before Apply, which adds Offset to that stored value, not the live one, so
 * steps never accumulate. Both return false once the target is gone.
 */
#include "engine/tween/punch_tween_driver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// At least two half-waves, so Offset never divides by zero here: vibrato 10 over 0.5 s gives 5,
// vibrato 1 over 1 s gives 2.
PunchTweenDriver::PunchTweenDriver(Transform& target, PunchChannel channel, const Vector3& punch, float duration,
                                   int vibrato, float elasticity)
    : target_(&target),
      channel_(channel),
      punch_(punch),
      halfWaves_(std::max(2, static_cast<int>(static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f)))),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

bool PunchTweenDriver::Begin(bool /*relative*/) {
    Transform* t = target_.get();
    if (!t) return false;
    rest_ = channel_ == PunchChannel::LocalPosition ? t->localPosition() : t->localScale();
    return true;
}

Vector3 PunchTweenDriver::Offset(const Vector3& punch, int halfWaves, float elasticity, float t) {
    if (t <= 0 || t >= 1) return {0, 0, 0};
    // With 4 half-waves, t = 0.375 gives phase 1.5: wave 1, strength 0.75, sine 1, so the offset
    // is punch * -0.75 * elasticity.
    const float phase = t * static_cast<float>(halfWaves);
    // Just below t = 1 the product can round up to halfWaves, which would be one wave too many.
    const int wave = std::min(static_cast<int>(phase), halfWaves - 1);
    const float within = phase - static_cast<float>(wave);
    const float strength = static_cast<float>(halfWaves - wave) / static_cast<float>(halfWaves);
    const float direction = wave % 2 == 0 ? 1.0f : -elasticity;
    return punch * (strength * direction * std::sin(std::numbers::pi_v<float> * within));
}

bool PunchTweenDriver::Apply(float t) {
    Transform* target = target_.get();
    if (!target) return false;
    // At the ends the rest value itself, not rest + 0, so it is exact.
    const Vector3 v = (t <= 0 || t >= 1) ? rest_ : rest_ + Offset(punch_, halfWaves_, elasticity_, t);
    if (channel_ == PunchChannel::LocalPosition) target->SetLocalPosition(v);
    else target->SetLocalScale(v);
    return true;
}

}  // namespace engine
