/*
 * Integrates one body per step with semi-implicit Euler: velocity is updated first, then moves the
 * position. AddForce and AddTorque either change velocity at once or queue an acceleration that
 * Integrate consumes and clears. Enabling registers the body with the current PhysicsWorld and
 * disabling removes it. The setters clamp mass above zero and drag and spin limits to
 * non-negative, which the divisions and damping rely on.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

constexpr float kMinMass = 1e-7f;
// How fast a body resting on the ground plane loses its sliding speed and spin (1/s).
constexpr float kGroundFriction = 5;

// Linear decay for one step, clamped so that a long step stops the motion instead of reversing it:
// 5 per second over 0.25 s gives -0.25, so 0.
float Damping(float perSecond, float dt) { return std::clamp(1 - perSecond * dt, 0.0f, 1.0f); }

}  // namespace

// Pending forces and the registration are not copied: the copy starts fresh.
Rigidbody::Rigidbody(const Rigidbody& o)
    : ComponentOf(o),
      mass_(o.mass_),
      velocity_(o.velocity_),
      angularVelocity_(o.angularVelocity_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      maxAngularVelocity_(o.maxAngularVelocity_) {}

void Rigidbody::SetMass(float mass) { mass_ = std::max(kMinMass, mass); }
// Drops queued forces on either change, so none pushes the body when it becomes dynamic again.
void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    force_ = torque_ = Vector3(0);
}
void Rigidbody::SetDrag(float d) { drag_ = std::max(0.0f, d); }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = std::max(0.0f, d); }
void Rigidbody::SetMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(0.0f, w); }

float Rigidbody::inertia() const {
    // A solid box's moments averaged over its three axes: m (x² + y² + z²) / 18.
    Vector3 size(1);
    if (const Collider* c = GetComponent<Collider>()) size = c->bounds().size();
    // The floor keeps AddTorque's division finite for a zero-size collider.
    return std::max(kMinMass, mass_ * glm::dot(size, size) / 18.0f);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        // Divided by the mass at the time of the call, so a later SetMass does not rescale what is
        // already queued.
        case ForceMode::Force: force_ += force / mass_; break;
        case ForceMode::Acceleration: force_ += force; break;
        case ForceMode::Impulse: velocity_ += force / mass_; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: torque_ += torque / inertia(); break;
        case ForceMode::Acceleration: torque_ += torque; break;
        case ForceMode::Impulse: angularVelocity_ += torque / inertia(); break;
        case ForceMode::VelocityChange: angularVelocity_ += torque; break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic_ || !gameObject()) return;
    const Vector3 body = transform().position();
    const float distance = glm::length(body - position);
    // Range and falloff use the true distance; only the direction uses the lowered centre. At
    // distance 2 with radius 8 the push is 0.75 of the force.
    if (radius > 0 && distance > radius) return;
    Vector3 dir = body - (position - Vector3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    dir = len > 0 ? dir / len : Vector3(0, 1, 0);
    const float falloff = radius > 0 ? 1 - distance / radius : 1;
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::Integrate(float dt, const Vector3& gravity, const float* groundY) {
    if (isKinematic_) return;
    velocity_ += (force_ + (useGravity_ ? gravity : Vector3(0))) * dt;
    velocity_ *= Damping(drag_, dt);
    angularVelocity_ += torque_ * dt;
    angularVelocity_ *= Damping(angularDrag_, dt);
    const float spin = glm::length(angularVelocity_);
    // No division by zero: spin exceeds a limit that is at least 0.
    if (spin > maxAngularVelocity_) angularVelocity_ *= maxAngularVelocity_ / spin;
    force_ = torque_ = Vector3(0);

    Transform& t = transform();
    Vector3 p = t.position();
    // Distance from the body's origin down to the bottom of its collider.
    float below = 0;
    // Measured before the move, while bounds and position still describe the same pose.
    if (groundY)
        if (const Collider* c = GetComponent<Collider>()) below = p.y - c->bounds().min().y;
    p += velocity_ * dt;
    Quaternion q = t.rotation();
    const float w = glm::length(angularVelocity_);
    // Multiplied on the left because the spin is about world axes; the guard avoids dividing by a
    // zero length.
    if (w > 0) q = glm::normalize(glm::angleAxis(w * dt, angularVelocity_ / w) * q);
    // With the plane at 0 and `below` 0.5, a position of 0.3 is lifted to 0.5. Upward velocity
    // survives, so a body can still leave the ground.
    if (groundY && p.y - below < *groundY) {
        p.y = *groundY + below;
        if (velocity_.y < 0) velocity_.y = 0;
        const float slow = Damping(kGroundFriction, dt);
        velocity_.x *= slow;
        velocity_.z *= slow;
        angularVelocity_ *= slow;
    }
    t.SetPositionAndRotation(p, q);
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Rigidbody::OnDisable() {
    // FindService may return null, and then there is no registration to undo.
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace engine
