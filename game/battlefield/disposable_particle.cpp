#include "game/battlefield/disposable_particle.h"

#include "engine/pool/pool_manager.h"
#include "engine/render/particle_system.h"

namespace Components {

void DisposableParticle::OnEnable() {
    auto* particles = GetComponent<engine::ParticleSystem>();
    if (!particles) return;
    // Set on every spawn: a copy made by Instantiate must report its own stop.
    particles->stopAction = engine::ParticleSystemStopAction::Callback;
    const engine::Ref<DisposableParticle> self(this);
    particles->onStopped = [self] {
        if (self) engine::PoolManager::Instance().Despawn(self->gameObject());
    };
}

}  // namespace Components
