/*
 * Runs a particle effect as two overlapping states: emitting_ while a cycle produces particles,
 * and playing_ until the last of them has died. Each Simulate step ages the live particles, emits
 * new ones, then checks for the end. Play, Stop and Clear go through ForSystems to reach one
 * system or a whole hierarchy, and FinishIfDone is the one place that gives the stopped notice and
 * applies the stop action.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::Awake() { rng_ = Random::Fresh(); }

void ParticleSystem::OnEnable() {
    RenderWorld::Register(this);
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    RenderWorld::Unregister(this);
    // State is reset directly, not through StopSelf, so neither onStopped nor the stop action
    // runs.
    playing_ = emitting_ = false;
    particles_.clear();
}

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& ps) {
        ps.particles_.clear();
        ps.FinishIfDone();
    });
}

void ParticleSystem::PlaySelf() {
    // Only emission blocks a restart: a stopped system whose particles are still flying begins a
    // new cycle and keeps them.
    if (emitting_) return;  // already running a cycle
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    emittedInCycle_ = 0;
    Emit(burstCount);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    FinishIfDone();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || static_cast<int>(particles_.size()) >= maxParticles) return;
    // What every particle of this call shares: the cone and where the object stands.
    const float angle = std::clamp(shapeAngle, 0.0f, 180.0f) * math::kDeg2Rad;
    // Height of the sphere's cap inside the cone: 0 at 0 degrees, 1 at 90, 2 at 180. Drawing
    // cosTheta evenly over this height spreads directions evenly over the cap.
    const float coneDepth = 1 - std::cos(angle);
    const Transform* t = gameObject() ? &transform() : nullptr;
    const Quaternion rot = t ? t->rotation() : math::Identity();
    const Vector3 origin = t ? t->position() : Vector3(0);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        EmitOne(origin, rot, coneDepth);
}

void ParticleSystem::EmitOne(const Vector3& origin, const Quaternion& rot, float coneDepth) {
    // A direction inside the cone around +Z (uniform over the cap of the sphere).
    const float cosTheta = 1 - rng_.NextFloat() * coneDepth;
    // Rounding could push the difference just below zero, and the root would then be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = 2 * kPi * rng_.NextFloat();
    const Vector3 localDir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    // The draw is made either way, so later particles get the same numbers; a point
    // source (radius ±0) gives that same radius whatever the cube root says.
    const float u = rng_.NextFloat();
    // The cube root keeps the density even through the volume, which grows with the cube of the
    // distance: u = 0.125 gives half the radius.
    const float reach = shapeRadius == 0 ? shapeRadius : shapeRadius * std::cbrt(u);
    const Vector3 localOffset = localDir * reach;

    Particle p;
    p.position = origin + rot * localOffset;
    p.velocity = rot * localDir * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.lifetime = startLifetime;
    particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (!playing_) return;
    // Ageing comes first, so particles emitted in this step stay at age 0 and at their start
    // position until the next one.
    Age(dt);
    if (emitting_) Emission(dt);
    FinishIfDone();
}

void ParticleSystem::Age(float dt) {
    const Vector3 gravity(0, -kGravity * gravityModifier, 0);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is aged too.
            // Removal is cheap but does not keep the order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

void ParticleSystem::Emission(float dt) {
    // The lower bound keeps a zero or negative duration from looping forever on steps of no
    // length.
    const double cycle = std::max(duration, 1e-3f);
    double left = dt;
    while (left > 0 && emitting_) {
        // A step stops at the cycle's end and the rest carries over: with a duration of 1, a dt of
        // 0.3 at time 0.9 splits into 0.1 and 0.2.
        const double step = std::min(left, cycle - cycleTime_);
        cycleTime_ += step;
        left -= step;
        // Counted from the cycle's start, so rounding never loses a particle.
        const auto due = static_cast<int64_t>(std::floor(rateOverTime * cycleTime_ + 1e-6));
        // At 10 per second, time 0.25 makes 2 due and time 0.5 makes 5, so 3 more are emitted.
        // Particles dropped by maxParticles still count as emitted and are not made up later.
        Emit(static_cast<int>(due - emittedInCycle_));
        emittedInCycle_ = due;
        if (cycleTime_ >= cycle) {
            if (looping) {
                cycleTime_ = 0;
                emittedInCycle_ = 0;
                Emit(burstCount);
            } else {
                cycleTime_ = cycle;
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::FinishIfDone() {
    if (!playing_ || emitting_ || !particles_.empty()) return;
    // Cleared before the callback, so a Stop or Clear made inside it returns at the check above
    // and gives no second notice.
    playing_ = false;
    // Copy first: the callback may replace itself or destroy this object.
    if (onStopped) {
        auto notice = onStopped;
        notice();
    }
    if (!alive() || !gameObject()) return;
    if (stopAction == ParticleSystemStopAction::Disable) gameObject()->SetActive(false);
    else if (stopAction == ParticleSystemStopAction::Destroy) engine::Destroy(gameObject());
}

}  // namespace engine
