#pragma once
// One step in an ad's life as the ad service hands it to its listeners; ZeoAnalytics turns
// it into an "ad_reward_<action>" event. The adapters fill platform, source, unit, error,
// duration, distance and action; the ad service fills the placement. `AdFirst` and
// `InternetStatus` are filled by the analytics when it sends.
#include <cstdint>
#include <string>

namespace ZeoMobileAds {

struct AdEventData {
    std::string AdPlatForm;  // the network's name
    std::string AdPlacement;
    std::string AdSource;
    std::string AdUnitName;
    std::string AdErrorMessage;
    int32_t AdDuration = 0;  // milliseconds
    bool AdFirst = false;
    std::string InternetStatus;
    int32_t AdDistance = 0;  // milliseconds
    std::string AdAction;    // an AdEventAction text, e.g. "loaded"
    double AdPaidValue = 0;
};

}  // namespace ZeoMobileAds
