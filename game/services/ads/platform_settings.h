#pragma once
// One network's ids and switches on one platform, from the settings asset. Ids are
// settings: they are never built into the code and never logged.
#include <string>
#include <vector>

namespace ZeoMobileAds {

struct AdvertiserId {
    std::string id;
    std::string displayName;
    bool notRequired = false;
};

struct PlatformSettings {
    std::string platform;  // "Android", "iOS", "Windows"
    bool enabled = false;
    AdvertiserId appId;
    AdvertiserId idBanner;
    AdvertiserId idInterstitial;
    AdvertiserId idRewarded;
    AdvertiserId idAppOpen;
    AdvertiserId idNative;
    AdvertiserId idMrec;
    bool hasBanner = false;
    bool hasInterstitial = false;
    bool hasRewarded = false;
    bool hasAppOpen = false;
    bool hasNative = false;
    bool hasMrec = false;
    bool directedForChildren = false;
    // Devices that get test ads (network 0's request configuration).
    std::vector<std::string> testDeviceIds;
};

}  // namespace ZeoMobileAds
