/*
 * Keeps a capsule's local parameters, with negative sizes raised to 0, and turns them into a world
 * segment with a radius. Each setter that stores a value then calls ShapeChanged, so a cached
 * shape does not go stale.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(0.0f, h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogWarning("CapsuleCollider.direction must be 0 (X), 1 (Y) or 2 (Z); got " + std::to_string(axis));
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

geometry::Shape CapsuleCollider::WorldShape() const {
    const Transform& t = transform();
    const Vector3 s = glm::abs(t.lossyScale());
    const int k = direction_;
    const float radius = radius_ * std::max(s[(k + 1) % 3], s[(k + 2) % 3]);
    // A height below two radii gives a sphere: height 1 and radius 1 at scale 1 make halfHeight 1
    // and segmentHalf 0, so both ends meet at c.
    const float halfHeight = std::max(height_ * s[k] * 0.5f, radius);
    Vector3 localAxis(0);
    localAxis[k] = 1;
    const Vector3 axis = t.rotation() * localAxis;
    const Vector3 c = t.TransformPoint(center_);
    const float segmentHalf = halfHeight - radius;
    return geometry::Shape::Of(geometry::Capsule{c - axis * segmentHalf, c + axis * segmentHalf, radius});
}

}  // namespace engine
