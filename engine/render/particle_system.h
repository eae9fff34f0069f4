#pragma once
// A simple particle effect: particles leave the object's position in a cone around its
// forward axis, fly on (with gravity if asked) and die after their lifetime. Simulated
// in world space every Update, on scaled time unless `useUnscaledTime`.
//
// Life of a system: Play starts a cycle of `duration` seconds that emits `burstCount`
// particles at its start and `rateOverTime` per second through it. A looping system
// starts the next cycle; a one-shot one stops emitting. Once nothing is emitted and the
// last particle has died, the system is stopped: `onStopped` runs (when set) and then
// the stop action (Disable deactivates the object, Destroy destroys it; None and
// Callback do nothing more).
//
// `playOnAwake` plays whenever the object becomes active (a pooled effect plays again
// when it is spawned); deactivating it stops and clears it without a stopped notice.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/render_list_slot.h"

namespace engine {

enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    Color color = Color::White();
    float size = 1;
    float age = 0;
    float lifetime = 1;
    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    // Settings.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    float rateOverTime = 10;    // particles per second while emitting
    int burstCount = 0;         // particles at the start of every cycle
    int maxParticles = 1000;
    float shapeAngle = 25;  // half angle of the emission cone in degrees; 180 = all around
    float shapeRadius = 0;  // particles start this far from the centre at most
    bool useUnscaledTime = false;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    std::function<void()> onStopped;

    // Play, Stop and Clear act on this system and, with `withChildren`, on the systems
    // of the objects below it.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits particles at once (playing or not).
    void Emit(int count);

    // From Play until the system is stopped (emission over and no particle left).
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(cycleTime_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // One simulation step (Update calls it with the frame's time).
    void Simulate(float dt);

private:
    template <class F>
    void ForSystems(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void EmitOne(const Vector3& origin, const Quaternion& rot, float coneDepth);
    void Age(float dt);
    void Emission(float dt);
    void FinishIfDone();

    std::vector<Particle> particles_;
    Rng rng_;
    bool playing_ = false;
    bool emitting_ = false;
    double cycleTime_ = 0;
    int64_t emittedInCycle_ = 0;  // by the rate, since the cycle began

private:
    friend class RenderWorld;
    RenderListSlot renderListSlot_;
};

}  // namespace engine
