#pragma once
// A capsule collider along a local axis (`direction` 0 = X, 1 = Y, 2 = Z). `height` is
// the full length tip to tip (never less than two radii); the radius scales with the
// larger of the two other axes of the lossy scale, the height with the direction axis.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    geometry::Shape WorldShape() const override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
