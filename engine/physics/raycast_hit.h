#pragma once
// What a ray cast found. The collider pointer is valid for the frame of the query only:
// keep a Ref<Collider> (or the object's Ref) to hold on to it.
#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

class RaycastHit {
public:
    RaycastHit() = default;
    RaycastHit(Collider* collider, const Vector3& point, const Vector3& normal, float distance)
        : collider_(collider), point_(point), normal_(normal), distance_(distance) {}

    Collider* collider() const { return collider_; }
    // World-space point where the ray enters the collider.
    const Vector3& point() const { return point_; }
    // Unit surface normal at `point`, facing the ray's origin.
    const Vector3& normal() const { return normal_; }
    // Distance from the ray's origin to `point`.
    float distance() const { return distance_; }
    Transform* transform() const;
    Rigidbody* rigidbody() const;

private:
    Collider* collider_ = nullptr;
    Vector3 point_{0, 0, 0};
    Vector3 normal_{0, 0, 0};
    float distance_ = 0;
};

}  // namespace engine
