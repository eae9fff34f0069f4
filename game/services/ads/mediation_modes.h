#pragma once
// How each ad type picks among the networks with an ad ready. The settings asset, an ad
// order and the running service all carry the same six modes under the same names.
#include "engine/content/resources.h"
#include "game/services/ads/supported_mediation.h"

namespace ZeoMobileAds {

struct MediationModes {
    SupportedMediation bannerMediation = SupportedMediation::OrderMediation;
    SupportedMediation interstitialMediation = SupportedMediation::OrderMediation;
    SupportedMediation rewardedMediation = SupportedMediation::OrderMediation;
    SupportedMediation appOpenMediation = SupportedMediation::OrderMediation;
    SupportedMediation nativeMediation = SupportedMediation::OrderMediation;
    SupportedMediation mrecMediation = SupportedMediation::OrderMediation;

    // The integer keys "bannerMediation" ... "mrecMediation" of an object; a missing or
    // unknown value reads as OrderMediation.
    static MediationModes FromJson(const engine::Json& json);
};

}  // namespace ZeoMobileAds
