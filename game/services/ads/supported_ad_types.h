#pragma once
// Ad formats. Only Rewarded is served by this kit; its name "Rewarded" is the ad-type
// text of revenue reports.
#include <string>

namespace ZeoMobileAds {

enum class SupportedAdTypes {
    None = 0,
    Banner = 1,
    Interstitial = 2,
    Rewarded = 3,
    AppOpen = 4,
    Native = 5,
    MREC = 6,
    Audio = 7,
    CustomNative = 8,
};

std::string AdTypeName(SupportedAdTypes type);

}  // namespace ZeoMobileAds
