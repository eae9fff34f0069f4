/*
 * Turns each event or user property into one ordered JSON record and appends it to the outbox's
 * Events stream, returning the append result as the outcome.
 */
#include "game/services/analytics/local_analytics_cloud.h"

#include "game/services/analytics/analytics_outbox.h"

namespace Zeo::MOD {

bool LocalAnalyticsCloud::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& p : parameters) {
        nlohmann::ordered_json entry = {{"name", p.name}, {"type", p.TypeName()}};
        // The visit stores whichever alternative the variant holds, so a number stays a JSON
        // number next to its type name instead of becoming text.
        std::visit([&entry](const auto& v) { entry["value"] = v; }, p.value);
        params.push_back(std::move(entry));
    }
    const nlohmann::ordered_json record = {{"kind", "event"}, {"name", name}, {"params", std::move(params)}};
    return AnalyticsOutbox::Instance().Append(AnalyticsOutbox::Stream::Events, record);
}

bool LocalAnalyticsCloud::SetUserProperty(std::string_view name, std::string_view value) {
    const nlohmann::ordered_json record = {{"kind", "user_property"}, {"name", name}, {"value", value}};
    return AnalyticsOutbox::Instance().Append(AnalyticsOutbox::Stream::Events, record);
}

}  // namespace Zeo::MOD
