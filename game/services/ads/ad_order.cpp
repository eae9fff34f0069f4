/*
 * Parses JSON text into an ad order, with one advertiser entry per object in the array, in array
 * order.
 */
#include "game/services/ads/ad_order.h"

#include "game/services/ads/ad_json_fields.h"
#include "game/services/ads/ad_settings.h"

namespace ZeoMobileAds {

using namespace json_fields;

std::optional<AdOrder> AdOrder::Parse(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is no object and so
    // returns nullopt.
    const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    AdOrder order;
    static_cast<MediationModes&>(order) = MediationModes::FromJson(j);
    ForEachObject(j, "advertisers", [&](const Json& m) { order.advertisers.push_back(MediationSettingsFromJson(m)); });
    return order;
}

}  // namespace ZeoMobileAds
