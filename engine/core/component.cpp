/*
 * Carries out the parts of a component that need the running engine, passing enabled changes to
 * the world and routines to the scheduler.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"

namespace engine {

// Only settings are copied. Owner, lifecycle flags and list slots keep their defaults, so a copy
// starts its own lifecycle unattached.
Component::Component(const Component& other)
    : Object(other),
      wantsUpdate_(other.wantsUpdate_),
      wantsLateUpdate_(other.wantsLateUpdate_),
      enabled_(other.enabled_) {}

Component::~Component() = default;

const std::string& Component::name() const {
    // The function returns a reference, so the unowned case needs a string that outlives the call.
    static const std::string none;
    return owner_ ? owner_->name() : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner only the flag is recorded.
    if (owner_) World::Current().SyncComponent(*this);
}

std::string Component::TypeName() const { return ShortTypeName(typeid(*this)); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!alive() || !owner_ || !owner_->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (handle) Engine::Current().routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (alive()) Engine::Current().routines().StopAllOwnedBy(instanceId());
}

}  // namespace engine
