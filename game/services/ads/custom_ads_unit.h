#pragma once
// Rewarded unit ids registered by code for a network, preferred over the settings and
// the remote record when not empty. Kept per engine.
#include <string>
#include <string_view>

namespace ZeoMobileAds {

class CustomAdsUnit {
public:
    static std::string RewardVideoId(int advertiser);
    static void SetRewardVideoId(int advertiser, std::string_view id);
};

}  // namespace ZeoMobileAds
