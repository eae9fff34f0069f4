#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// A copy is not registered anywhere yet: it joins the world when it is enabled.
Collider::Collider(const Collider& other) : Component(other), TransformListener(other), isTrigger_(other.isTrigger_) {}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const { return geometry::ClosestPoint(WorldShape(), point); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (ray.direction() == Vector3(0)) return false;
    float distance = 0;
    Vector3 normal(0);
    if (!geometry::Raycast(WorldShape(), ray.origin(), ray.direction(), maxDistance, distance, normal)) return false;
    hit = RaycastHit(const_cast<Collider*>(this), ray.GetPoint(distance), normal, distance);
    return true;
}

void Collider::ShapeChanged() {
    // Registered colliders only: an unregistered one gets a fresh cache when it joins.
    if (registryIndex_ < 0) return;
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->ShapeChanged(*this);
}

void Collider::TransformMoved(const Transform&) {
    if (world_) world_->Moved(*this);
}

void Collider::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Collider::OnDisable() {
    // The world may already be gone while the engine shuts down.
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace engine
