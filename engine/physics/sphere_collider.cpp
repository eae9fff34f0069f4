/*
 * Builds the world-space sphere from local values, and reports each setter call through
 * ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    ShapeChanged();
}

geometry::Shape SphereCollider::WorldShape() const {
    const Transform& t = transform();
    // Absolute values keep mirrored axes from shrinking the radius: scale (-2, 1, 1) turns 0.5
    // into 1.
    const Vector3 s = glm::abs(t.lossyScale());
    return geometry::Shape::Of(geometry::Sphere{t.TransformPoint(center_), radius_ * std::max({s.x, s.y, s.z})});
}

}  // namespace engine
