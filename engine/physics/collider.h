#pragma once
// Base of the colliders. A collider takes part in queries and trigger contacts while it
// is enabled on an active object: it registers with the engine's PhysicsWorld when it
// becomes active and enabled and leaves it when it stops being so (or is destroyed).
//
// The shape follows the object's world position, rotation and lossy scale.
// Trigger contacts: when two colliders (at least one a trigger) begin to overlap, every
// enabled component of both objects gets `OnTriggerEnter(other)` once; again only after
// they have separated. Triggers need no rigid body here.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/physics/bounds.h"
#include "engine/physics/geometry.h"
#include "engine/physics/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

// A registered collider listens to its transform, so the world's spatial index hears of
// every move that may change its shape.
class Collider : public Component, public TransformListener {
public:
    Collider() = default;
    Collider(const Collider& other);

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // World-space axis-aligned box around the shape.
    Bounds bounds() const { return geometry::BoundsOf(WorldShape()); }
    // The rigid body on this object or the nearest parent, or none.
    Rigidbody* attachedRigidbody() const;
    // The point of the shape nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // A ray against this collider alone (enabled or not).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The shape in world space, computed from the transform now.
    virtual geometry::Shape WorldShape() const = 0;

    void OnEnable() final;
    void OnDisable() final;
    void TransformMoved(const Transform& moved) final;

protected:
    // Subclasses call this when a shape parameter changes, so cached shapes refresh.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    int registryIndex_ = -1;
    PhysicsWorld* world_ = nullptr;  // while registered
};

}  // namespace engine
