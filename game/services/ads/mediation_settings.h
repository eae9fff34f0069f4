#pragma once
// One network's place in the mediation of every ad type.
#include <string>

#include "game/services/ads/ad_type_settings.h"

namespace ZeoMobileAds {

struct MediationSettings {
    int advertiser = 0;
    std::string advertiserName;
    AdTypeSettings bannerSettings;
    AdTypeSettings interstitialSettings;
    AdTypeSettings rewardedSettings;
    AdTypeSettings appOpenSettings;
    AdTypeSettings nativeSettings;
    AdTypeSettings customNativeSettings;
    AdTypeSettings mrecSettings;
};

}  // namespace ZeoMobileAds
