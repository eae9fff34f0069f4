#pragma once
// Moves or scales a Transform: all three axes, or only some of them (the others are
// left to whatever else moves the object).
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_driver.h"

namespace engine {

enum class TransformChannel : uint8_t { Position, LocalPosition, LocalScale };

class TransformTweenDriver final : public TweenDriver {
public:
    static constexpr uint8_t kX = 1, kY = 2, kZ = 4, kAll = 7;

    TransformTweenDriver(Transform& target, TransformChannel channel, const Vector3& to, uint8_t axes);
    bool Begin(bool relative) override;
    bool Apply(float t) override;

private:
    Vector3 Read(const Transform& t) const;
    void Write(Transform& t, const Vector3& v) const;

    Ref<Transform> target_;
    TransformChannel channel_;
    uint8_t axes_;
    Vector3 from_{0, 0, 0};
    Vector3 to_;
};

}  // namespace engine
