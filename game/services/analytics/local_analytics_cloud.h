#pragma once
// The embedded cloud analytics service: each event and user property is a line of
// analytics/events.jsonl (uploaded when a collector is set, see AnalyticsOutbox):
//   {"time":..,"id":..,"kind":"event","name":"level_start",
//    "params":[{"name":"level_name","type":"string","value":"Level 1"},..]}
//   {"time":..,"id":..,"kind":"user_property","name":"up_level","value":"level_1"}
#include "game/services/analytics/i_analytics_cloud.h"

namespace Zeo::MOD {

class LocalAnalyticsCloud final : public IAnalyticsCloud {
public:
    bool LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    bool SetUserProperty(std::string_view name, std::string_view value) override;
};

}  // namespace Zeo::MOD
