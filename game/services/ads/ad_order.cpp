#include "game/services/ads/ad_order.h"

#include "game/services/ads/ad_json_fields.h"
#include "game/services/ads/ad_settings.h"

namespace ZeoMobileAds {

using namespace json_fields;

std::optional<AdOrder> AdOrder::Parse(std::string_view text) {
    const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    AdOrder order;
    order.bannerMediation = MediationFromInt(IntField(j, "bannerMediation"));
    order.interstitialMediation = MediationFromInt(IntField(j, "interstitialMediation"));
    order.rewardedMediation = MediationFromInt(IntField(j, "rewardedMediation"));
    order.appOpenMediation = MediationFromInt(IntField(j, "appOpenMediation"));
    order.nativeMediation = MediationFromInt(IntField(j, "nativeMediation"));
    order.mrecMediation = MediationFromInt(IntField(j, "mrecMediation"));
    ForEachObject(j, "advertisers", [&](const Json& m) { order.advertisers.push_back(MediationSettingsFromJson(m)); });
    return order;
}

}  // namespace ZeoMobileAds
