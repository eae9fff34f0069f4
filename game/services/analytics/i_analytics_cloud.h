#pragma once
// The cloud analytics service as the kit uses it: events with ordered typed parameters,
// and user properties. LocalAnalyticsCloud is the default.
#include <string_view>

#include "game/services/analytics/analytics_parameter.h"

namespace Zeo::MOD {

class IAnalyticsCloud {
public:
    virtual ~IAnalyticsCloud() = default;
    // True when the service took the event.
    virtual bool LogEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    virtual bool SetUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace Zeo::MOD
