#pragma once
// One revenue notice of a network.
#include <string>

namespace ZeoMobileAds {

struct AdPaidData {
    double DefaultValue = 0;  // the raw amount, in micros
    double Value = 0;         // micros / 1,000,000
    double MicroValue = 0;
    std::string CurrencyCode;
    std::string Precision;  // the network's precision name
    std::string AdUnit;     // the configured rewarded unit id
    std::string Mediation;  // the ad source
};

}  // namespace ZeoMobileAds
