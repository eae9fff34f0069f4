#pragma once
// One network's entry in the settings asset: whether to register it, and its
// per-platform settings.
#include <string>
#include <vector>

#include "game/services/ads/platform_settings.h"

namespace ZeoMobileAds {

struct AdvertiserSettings {
    int advertiser = 0;
    bool useSDK = false;
    std::string preprocessorDirective;
    std::string sdkLink;
    std::vector<PlatformSettings> platformSettings;
};

}  // namespace ZeoMobileAds
