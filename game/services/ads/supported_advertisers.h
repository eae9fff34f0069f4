#pragma once
// Ad network ids. Ids 0 to 9 can be registered from the settings; 10 and 11 have no
// adapter. The value names are the network names in revenue reports and ad events.
#include <string>

namespace ZeoMobileAds {

enum class SupportedAdvertisers {
    Network0 = 0,
    Network1 = 1,
    Network2 = 2,
    Network3 = 3,
    Network4 = 4,
    Network5 = 5,
    Network6 = 6,
    Network7 = 7,
    Network8 = 8,
    Network9 = 9,
    Network10 = 10,
    Network11 = 11,
};

constexpr int kRegistrableAdvertisers = 10;

// "Network0" ... "Network11"; "Unknown" outside the range.
std::string AdvertiserName(int advertiser);
inline std::string AdvertiserName(SupportedAdvertisers advertiser) {
    return AdvertiserName(static_cast<int>(advertiser));
}

}  // namespace ZeoMobileAds
