#pragma once
// One registered network: its adapter (a component of "MobieAdsScripts"), its id and
// its mediation and platform settings.
#include <vector>

#include "engine/core/component.h"
#include "game/services/ads/i_custom_ads.h"
#include "game/services/ads/mediation_settings.h"
#include "game/services/ads/platform_settings.h"

namespace ZeoMobileAds {

struct Advertiser {
    engine::Ref<engine::Component> advertiserScriptComponent;
    int advertiser = 0;
    MediationSettings mediationSettings;
    std::vector<PlatformSettings> platformSettings;

    // The adapter while its component lives, else none.
    ICustomAds* advertiserScript() const { return dynamic_cast<ICustomAds*>(advertiserScriptComponent.get()); }
};

}  // namespace ZeoMobileAds
