#include "game/common/base_controller.h"

#include "engine/core/engine.h"

namespace Controllers {
namespace {

// The roles live with the engine: a new engine (a new run, a new test) must never see
// a reference into the object table of the one before.
struct Roles final : engine::EngineService {
    engine::Ref<engine::Component> owner;
    IWallet* wallet = nullptr;
    IPopupHost* popups = nullptr;

    bool Alive() const {
        const auto* base = dynamic_cast<const BaseController*>(owner.get());
        return owner.get() && !(base && base->IsDestroyed);
    }
};

Roles& CurrentRoles() { return engine::Engine::Current().Service<Roles>(); }

}  // namespace

IWallet* BaseController::Wallet() {
    const Roles& roles = CurrentRoles();
    return roles.Alive() ? roles.wallet : nullptr;
}

IPopupHost* BaseController::PopupHost() {
    const Roles& roles = CurrentRoles();
    return roles.Alive() ? roles.popups : nullptr;
}

void BaseController::SetRoles(engine::Component& owner, IWallet& wallet, IPopupHost& popups) {
    Roles& roles = CurrentRoles();
    roles.owner = &owner;
    roles.wallet = &wallet;
    roles.popups = &popups;
}

void BaseController::OnDestroy() { IsDestroyed = true; }

}  // namespace Controllers
