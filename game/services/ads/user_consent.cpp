/*
 * Gives the text of a consent answer; a number outside the enumeration also reads as "Unset".
 */
#include "game/services/ads/user_consent.h"

namespace ZeoMobileAds {

std::string UserConsentName(UserConsent consent) {
    switch (consent) {
        case UserConsent::Accept: return "Accept";
        case UserConsent::Deny: return "Deny";
        case UserConsent::Unset: break;
    }
    return "Unset";
}

}  // namespace ZeoMobileAds
