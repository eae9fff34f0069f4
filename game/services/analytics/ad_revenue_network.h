#pragma once
// The ad networks that revenue reports tell apart, by network id (the ad service's
// `SupportedAdvertisers` value): the display name sent as "ad_platform", the cloud
// impression event, and the attribution service's identifier of the paying SDK. Any
// other id is reported as "paid_ad_impression" with an empty platform, and counts as
// network 0 for attribution.
#include <cstdint>

namespace Zeo::MOD {

struct AdRevenueNetwork {
    int32_t id = -1;  // -1: not one of the three
    const char* displayName = "";
    const char* impressionEvent = "paid_ad_impression";
    const char* attributionSource = "";
    bool alsoGenericImpression = false;  // sent a second time as "ad_impression"

    static AdRevenueNetwork For(int32_t networkId);
};

}  // namespace Zeo::MOD
