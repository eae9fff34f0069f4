/*
 * Stores the box in local space and builds the oriented world box from the transform at each
 * WorldShape call; the setters report changes through ShapeChanged.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = glm::abs(s);
    ShapeChanged();
}

geometry::Shape BoxCollider::WorldShape() const {
    const Transform& t = transform();
    const Quaternion r = t.rotation();
    geometry::OrientedBox box;
    box.center = t.TransformPoint(center_);
    box.axis[0] = r * Vector3(1, 0, 0);
    box.axis[1] = r * Vector3(0, 1, 0);
    box.axis[2] = r * Vector3(0, 0, 1);
    // A mirroring scale must not give negative half sizes.
    box.half = glm::abs(size_ * t.lossyScale()) * 0.5f;
    return geometry::Shape::Of(box);
}

}  // namespace engine
