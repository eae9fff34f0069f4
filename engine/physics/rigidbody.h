#pragma once
// A simple rigid body, integrated once a frame (physics step) with scaled time:
// gravity, forces, drag, spin. There is no collision response between bodies; the
// PhysicsWorld can hold an optional ground plane that stops falling bodies (see
// Physics::SetGroundPlane). Enough for debris and thrown effects.
//
// Forces added with Force or Acceleration act over the next step only; Impulse and
// VelocityChange change the velocity at once. A kinematic body is moved by its
// transform only and ignores forces. Rotational inertia is a single number taken from
// the mass and the size of the body's first collider (a unit cube when it has none).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public ComponentOf<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

    float mass() const { return mass_; }
    void SetMass(float mass);
    const Vector3& velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v) { velocity_ = v; }
    // Radians per second, world axes.
    const Vector3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& w) { angularVelocity_ = w; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Fraction of the velocity lost per second.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w);
    float inertia() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to 0 at `radius` (no falloff
    // when radius is 0), aimed `upwardsModifier` below the body's centre to lift it.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    // One step of `dt` seconds; `groundY` is the ground plane's height when it is on.
    void Integrate(float dt, const Vector3& gravity, const float* groundY);

    float mass_ = 1;
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    Vector3 force_{0, 0, 0};   // accumulated acceleration for the next step
    Vector3 torque_{0, 0, 0};  // accumulated angular acceleration for the next step
    int registryIndex_ = -1;
};

}  // namespace engine
