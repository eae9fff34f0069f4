#pragma once
// The shot of a ranged unit, spawned from and returned to the object pool.
//
// While its target lives it flies towards the point (target x, 0.5, target z) at
// `speed` (scaled time), keeping the rotation it was spawned with; once the target is
// dead (or gone) it flies straight on along its forward axis. The unit whose trigger
// volume it enters decides whether it hits (Unit::OnTriggerEnter): any enemy of the
// shooter is hit, not only the target; the shooter's own team lets it pass. An object
// tagged "Ground" takes it back to the pool with no effect, and so does the end of
// `maxLifetime`, so a shot that misses everything is never lost to the pool.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class TrailRenderer;
}

namespace Puzzle {

class Unit;

// Final, so the trigger look-up of a shot goes by its exact type.
class Projectile final : public engine::ComponentOf<Projectile> {
public:
    float speed = 5;                                  // world units per second
    engine::Ref<engine::GameObject> muzzleEffect;     // pooled effect where the shot leaves
    engine::Ref<engine::GameObject> explosionEffect;  // pooled effect where it hits
    std::string splatterSound;                        // clip path played at 0.8 on a hit; empty: none
    float maxLifetime = 6;                            // seconds of flight before it goes back unused

    engine::Ref<Unit> Shooter;
    engine::Ref<Unit> target;
    std::function<void(Projectile* projectile)> OnProjectileDestroyed;

    // Raises OnProjectileDestroyed, spawns the explosion, plays the splatter, and goes
    // back to the pool.
    void DestroyProjectile();

    float flightTime() const { return _flightTime; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ReturnToPool();

    engine::Ref<engine::TrailRenderer> _trailRenderer;
    float _flightTime = 0;
};

}  // namespace Puzzle
