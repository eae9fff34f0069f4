/*
 * Names the placeholder after its network id, so id 3 reads "CustomAdsNetwork3".
 */
#include "game/services/ads/custom_ads_placeholder.h"

namespace ZeoMobileAds {

std::string CustomAdsPlaceholder::AdapterName() const { return "CustomAdsNetwork" + std::to_string(advertiser_); }

}  // namespace ZeoMobileAds
