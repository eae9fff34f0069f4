/*
 * Flies a pooled shot towards its target until its time runs out, it touches the ground or
 * DestroyProjectile is called. All three endings go through ReturnToPool, but only
 * DestroyProjectile tells its listener and plays the effect and sound. Since the object is reused,
 * enabling it restarts the flight time and disabling it clears the trail.
 */
#include "game/battlefield/projectile.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/trail_renderer.h"
#include "game/battlefield/unit.h"

namespace Puzzle {

void Projectile::Awake() { _trailRenderer = gameObject()->GetComponentInChildren<engine::TrailRenderer>(true); }

void Projectile::OnEnable() { _flightTime = 0; }

void Projectile::OnDisable() {
    // A pooled shot reappears elsewhere: no ribbon from its last flight.
    if (_trailRenderer) _trailRenderer->Clear();
}

void Projectile::Update() {
    const float dt = engine::Time::deltaTime();
    _flightTime += dt;
    // Checked before moving, so a shot whose time is up does not travel in its last frame.
    if (_flightTime >= maxLifetime) {
        ReturnToPool();
        return;
    }
    engine::Transform& t = transform();
    const Unit* aim = target.get();
    if (aim && aim->IsAlive()) {
        const engine::Vector3 goal = aim->transform().position();
        // The goal is at height 0.5 whatever the target's own height. A step covers at most speed
        // times dt, such as 0.2 units at speed 10 and 0.02 s, and stops at the goal instead of
        // passing it.
        t.SetPosition(engine::math::MoveTowards(t.position(), engine::Vector3(goal.x, 0.5f, goal.z), speed * dt));
    } else {
        // With the target dead or gone, the shot flies on along its own forward direction.
        t.SetPosition(t.position() + t.forward() * (speed * dt));
    }
}

void Projectile::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Ground")) ReturnToPool();
}

void Projectile::DestroyProjectile() {
    const engine::Ref<Projectile> self(this);
    if (OnProjectileDestroyed) OnProjectileDestroyed(this);
    // The listener may destroy this object, after which no member may be touched.
    if (!self) return;
    auto& pool = engine::PoolManager::Instance();
    if (explosionEffect) pool.Spawn(explosionEffect.get(), transform().position(), transform().rotation());
    if (!splatterSound.empty() && Unit::PlaySound()) Unit::PlaySound()(splatterSound, 0.8f);
    ReturnToPool();
}

void Projectile::ReturnToPool() {
    // An inactive shot is not despawned again, so two endings in one frame return it once.
    if (gameObject()->activeSelf()) engine::PoolManager::Instance().Despawn(gameObject());
}

void Projectile::RemapReferences(const engine::CloneMap& map) {
    map.Remap(muzzleEffect);
    map.Remap(explosionEffect);
    map.Remap(Shooter);
    map.Remap(target);
}

}  // namespace Puzzle
