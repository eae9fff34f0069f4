#pragma once
// Base of the app's long-lived controllers and of every popup: the shared way to
// reach the app's roles (the wallet, the popups) without knowing who plays them.
#include "engine/core/component.h"
#include "game/common/i_popup_host.h"
#include "game/common/i_wallet.h"

namespace Controllers {

class BaseController : public engine::Component {
public:
    // The running app's wallet and popups: none in a level scene opened on its own, or
    // once their owner is gone; callers skip what needs them.
    static IWallet* Wallet();
    static IPopupHost* PopupHost();
    // The owner of both roles registers itself when it wakes (`owner` is the component
    // that plays them) and is forgotten when it is destroyed.
    static void SetRoles(engine::Component& owner, IWallet& wallet, IPopupHost& popups);

    // False while the component lives; set once it is destroyed.
    bool IsDestroyed = false;

    void OnDestroy() override;

protected:
    BaseController() = default;
    BaseController(const BaseController&) = default;
};

}  // namespace Controllers
