#pragma once
// A stored consent answer ("UserConsent" for personal data, "CcpaConsent" for the
// sale-of-data opt-out). An absent key reads as Unset.
#include <string>

namespace ZeoMobileAds {

enum class UserConsent {
    Unset = 0,
    Accept = 1,
    Deny = 2,
};

std::string UserConsentName(UserConsent consent);

}  // namespace ZeoMobileAds
