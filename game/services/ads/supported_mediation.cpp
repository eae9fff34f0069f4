/*
 * Converts the mediation choice to text and from an integer, with OrderMediation as the fallback
 * in both directions.
 */
#include "game/services/ads/supported_mediation.h"

namespace ZeoMobileAds {

std::string MediationName(SupportedMediation mediation) {
    return mediation == SupportedMediation::PercentMediation ? "PercentMediation" : "OrderMediation";
}

SupportedMediation MediationFromInt(int value) {
    return value == 1 ? SupportedMediation::PercentMediation : SupportedMediation::OrderMediation;
}

}  // namespace ZeoMobileAds
