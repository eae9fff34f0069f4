/*
 * Turns attribution events and ad revenue reports into JSON records with a fixed key order and
 * appends them to the Attribution stream of the shared AnalyticsOutbox. The two methods hold no
 * state and return nothing, so a caller does not learn whether a record was stored.
 */
#include "game/services/analytics/local_attribution_client.h"

#include "game/services/analytics/analytics_outbox.h"

namespace Zeo::MOD {

void LocalAttributionClient::TrackEvent(std::string_view token, std::string_view eventName,
                                        const ParamTable& partnerParameters) {
    nlohmann::ordered_json record = {{"kind", "event"}, {"event", eventName}, {"token", token}};
    // The "partner" key is left out when there are no parameters, so a reader has to treat it as
    // optional.
    if (!partnerParameters.empty()) {
        nlohmann::ordered_json partner = nlohmann::ordered_json::object();
        // A name that occurs twice keeps its first position but takes the last value.
        for (const auto& [name, value] : partnerParameters) partner[name] = value;
        record["partner"] = std::move(partner);
    }
    AnalyticsOutbox::Instance().Append(AnalyticsOutbox::Stream::Attribution, record);
}

void LocalAttributionClient::TrackAdRevenue(const AdRevenueReport& report) {
    // Unlike "partner" above, these keys are written even when the report's field is empty.
    const nlohmann::ordered_json record = {{"kind", "ad_revenue"},           {"source", report.source},
                                           {"amount", report.amount},        {"currency", report.currency},
                                           {"ad_network", report.adNetwork}, {"ad_unit", report.adUnit},
                                           {"placement", report.placement}};
    AnalyticsOutbox::Instance().Append(AnalyticsOutbox::Stream::Attribution, record);
}

}  // namespace Zeo::MOD
