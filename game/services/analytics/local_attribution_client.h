#pragma once
// The embedded attribution service: each tracked event and revenue report is a line of
// analytics/attribution.jsonl (uploaded when a collector is set, see AnalyticsOutbox):
//   {"time":..,"id":..,"kind":"event","event":"level_start","token":"..",
//    "partner":{"level_name":"Level 1",..}}
//   {"time":..,"id":..,"kind":"ad_revenue","source":..,"amount":0.01,"currency":"USD",
//    "ad_network":..,"ad_unit":..,"placement":"Rewarded"}
// The token is what the service identifies an event by, so it is part of the record;
// it never goes to the log.
#include "game/services/analytics/i_attribution_client.h"

namespace Zeo::MOD {

class LocalAttributionClient final : public IAttributionClient {
public:
    void TrackEvent(std::string_view token, std::string_view eventName, const ParamTable& partnerParameters) override;
    void TrackAdRevenue(const AdRevenueReport& report) override;
};

}  // namespace Zeo::MOD
