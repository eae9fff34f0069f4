#pragma once
// Turns a Transform to a rotation along the shorter arc.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_driver.h"

namespace engine {

class RotationTweenDriver final : public TweenDriver {
public:
    RotationTweenDriver(Transform& target, const Quaternion& to, bool local);
    // Relative: turns by the end rotation on top of the start rotation.
    bool Begin(bool relative) override;
    bool Apply(float t) override;

private:
    Ref<Transform> target_;
    Quaternion from_{1, 0, 0, 0};
    Quaternion to_;
    bool local_;
};

}  // namespace engine
