/*
 * Builds a network's name from its id by a range check and concatenation, without a table.
 */
#include "game/services/ads/supported_advertisers.h"

namespace ZeoMobileAds {

std::string AdvertiserName(int advertiser) {
    // The bound names the last enumerator, so it must move when one is added: today 12 gives
    // "Unknown".
    if (advertiser < 0 || advertiser > static_cast<int>(SupportedAdvertisers::Network11)) return "Unknown";
    return "Network" + std::to_string(advertiser);
}

}  // namespace ZeoMobileAds
