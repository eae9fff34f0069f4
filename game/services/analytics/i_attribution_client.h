#pragma once
// The attribution service as the kit uses it: events tracked by token with text partner
// parameters, and ad revenue. LocalAttributionClient is the default. A client may throw;
// ZeoTokenAttribution catches and ignores it.
#include <string>
#include <string_view>

#include "game/services/analytics/analytics_parameter.h"

namespace Zeo::MOD {

struct AdRevenueReport {
    std::string source;  // the service's identifier of the SDK that paid
    double amount = 0;   // in `currency`, not micros
    std::string currency;
    std::string adNetwork;  // the ad source that filled the ad
    std::string adUnit;
    std::string placement;  // the ad type's text, e.g. "Rewarded"
};

class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    // `eventName` travels beside the token so that the local record can be read back.
    virtual void TrackEvent(std::string_view token, std::string_view eventName,
                            const ParamTable& partnerParameters) = 0;
    virtual void TrackAdRevenue(const AdRevenueReport& report) = 0;
};

}  // namespace Zeo::MOD
