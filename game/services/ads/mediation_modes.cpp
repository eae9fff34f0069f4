/*
 * Builds the six modes from one JSON object: each key is read as an integer and passed through
 * MediationFromInt, so values outside the enum are dealt with there and not here.
 */
#include "game/services/ads/mediation_modes.h"

#include "game/services/ads/ad_json_fields.h"

namespace ZeoMobileAds {

using namespace json_fields;

MediationModes MediationModes::FromJson(const Json& j) {
    MediationModes m;
    m.bannerMediation = MediationFromInt(IntField(j, "bannerMediation"));
    m.interstitialMediation = MediationFromInt(IntField(j, "interstitialMediation"));
    m.rewardedMediation = MediationFromInt(IntField(j, "rewardedMediation"));
    m.appOpenMediation = MediationFromInt(IntField(j, "appOpenMediation"));
    m.nativeMediation = MediationFromInt(IntField(j, "nativeMediation"));
    m.mrecMediation = MediationFromInt(IntField(j, "mrecMediation"));
    return m;
}

}  // namespace ZeoMobileAds
