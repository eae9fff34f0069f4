#include "game/services/ads/sim/sim_ad_networks.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/services/ads/sim/sim_rewarded_sdk.h"

namespace ZeoMobileAds::Sim {

SimAdNetworks::SimAdNetworks() : engine_(&engine::Engine::Current()) {
    // The last step of the frame: notices reach the adapters between two frames, as a
    // platform's callbacks would.
    hook_ = engine_->AddPhaseHook(engine::FramePhase::Render, [this] { Step(); });
}

SimAdNetworks::~SimAdNetworks() { engine_->RemovePhaseHook(hook_); }

SimAdNetworks& SimAdNetworks::Current() { return engine::Engine::Current().Service<SimAdNetworks>(); }

SimRewardedSdk* SimAdNetworks::Find(int advertiser) {
    auto* self = engine::Engine::Current().FindService<SimAdNetworks>();
    if (!self) return nullptr;
    for (const auto& e : self->sdks_)
        if (e.advertiser == advertiser) return e.sdk;
    return nullptr;
}

bool SimAdNetworks::AwaitBackgroundNotices() {
    auto* self = engine::Engine::Current().FindService<SimAdNetworks>();
    if (!self) return true;
    bool ok = true;
    for (const auto& e : self->sdks_) ok = e.sdk->AwaitBackgroundNotices() && ok;
    return ok;
}

void SimAdNetworks::Register(int advertiser, SimRewardedSdk* sdk) { sdks_.push_back({advertiser, sdk}); }

void SimAdNetworks::Unregister(SimRewardedSdk* sdk) {
    std::erase_if(sdks_, [sdk](const Entry& e) { return e.sdk == sdk; });
}

void SimAdNetworks::Step() {
    const float dt = engine::Time::unscaledDeltaTime();
    // A notice may create or destroy an adapter (and its SDK): step a copy, skipping
    // SDKs that are gone by then.
    stepping_.assign(sdks_.begin(), sdks_.end());
    for (const auto& e : stepping_) {
        const bool alive = std::any_of(sdks_.begin(), sdks_.end(), [&](const Entry& x) { return x.sdk == e.sdk; });
        if (alive) e.sdk->Step(dt, threadNoticesInStep_);
    }
    // What the SDKs' own threads were handed this step has run before the frame goes on,
    // so the frame a notice is seen on does not depend on how busy the machine is.
    for (const auto& e : sdks_) e.sdk->AwaitBackgroundNotices();
}

}  // namespace ZeoMobileAds::Sim
