#pragma once
// A mediation override, as JSON text from SetAdOrder or the remote key "ads_order":
// the modes as integers and `advertisers`, MediationSettings objects with the same
// field names. Missing keys read as 0 or empty.
#include <optional>
#include <string_view>
#include <vector>

#include "game/services/ads/mediation_settings.h"
#include "game/services/ads/mediation_modes.h"

namespace ZeoMobileAds {

struct AdOrder : MediationModes {
    std::vector<MediationSettings> advertisers;

    // None when the text is not a JSON object.
    static std::optional<AdOrder> Parse(std::string_view json);
};

}  // namespace ZeoMobileAds
