/*
 * Parses untrusted-length text under fixed depth and size limits, then fills the modes and the
 * advertiser list from the resulting object.
 */
#include "game/services/ads/ad_order.h"

#include "engine/core/bounded_json.h"
#include "game/services/ads/ad_json_fields.h"
#include "game/services/ads/ad_settings.h"

namespace ZeoMobileAds {

using namespace json_fields;

std::optional<AdOrder> AdOrder::Parse(std::string_view text) {
    const auto parsed = engine::ParseJson(text, {.maxDepth = 32, .maxBytes = size_t{256} * 1024});
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const Json& j = *parsed;
    AdOrder order;
    // Assigns only the MediationModes base of `order`; `advertisers` is filled separately below.
    static_cast<MediationModes&>(order) = MediationModes::FromJson(j);
    ForEachObject(j, "advertisers", [&](const Json& m) { order.advertisers.push_back(MediationSettingsFromJson(m)); });
    return order;
}

}  // namespace ZeoMobileAds
