/*
 * Turns an ad format into its text with a switch that has no default, so compilers can warn when a
 * new enumerator lacks a case.
 */
#include "game/services/ads/supported_ad_types.h"

namespace ZeoMobileAds {

std::string AdTypeName(SupportedAdTypes type) {
    switch (type) {
        case SupportedAdTypes::None: return "None";
        case SupportedAdTypes::Banner: return "Banner";
        case SupportedAdTypes::Interstitial: return "Interstitial";
        case SupportedAdTypes::Rewarded: return "Rewarded";
        case SupportedAdTypes::AppOpen: return "AppOpen";
        case SupportedAdTypes::Native: return "Native";
        case SupportedAdTypes::MREC: return "MREC";
        case SupportedAdTypes::Audio: return "Audio";
        case SupportedAdTypes::CustomNative: return "CustomNative";
    }
    // Reached only by a number cast from outside the enumeration, such as 9.
    return "None";
}

}  // namespace ZeoMobileAds
