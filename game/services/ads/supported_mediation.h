#pragma once
// How a network is chosen among those with a video ready: the first by priority, or
// a weighted random draw.
#include <string>

namespace ZeoMobileAds {

enum class SupportedMediation {
    OrderMediation = 0,
    PercentMediation = 1,
};

std::string MediationName(SupportedMediation mediation);
// Integers other than 1 read as OrderMediation.
SupportedMediation MediationFromInt(int value);

}  // namespace ZeoMobileAds
