#pragma once
// What an adapter keeps of its last failed load.
#include <string>

namespace ZeoMobileAds {

struct AdLoadFailedData {
    std::string ErrorDomain;
    std::string ErrorCode;  // decimal text
    std::string ErrorMessage;
    std::string ErrorResponse;
    std::string InternetStatus;
};

}  // namespace ZeoMobileAds
