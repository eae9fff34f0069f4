/*
 * Sends game events and ad revenue to an attribution client, which is created on first need unless
 * one was set. The shorter LogEvent overloads end in the ParamTable one, which looks up the
 * event's token in the table. The enable switch gates both kinds of report: while it is off, they
 * return false before touching the client.
 */
#include "game/services/analytics/zeo_token_attribution.h"

#include <exception>

#include "engine/core/log.h"
#include "game/services/analytics/ad_revenue_network.h"
#include "game/services/analytics/local_attribution_client.h"
#include "game/services/analytics/zeo_kit_object.h"

namespace Zeo::MOD {

ZeoTokenAttribution& ZeoTokenAttribution::Instance() { return ZeoKitObject::Component<ZeoTokenAttribution>(); }

// Fills only an empty table, so tokens set before this runs are kept. If the load yields nothing,
// the table stays empty.
void ZeoTokenAttribution::Awake() {
    if (tokens_.empty())
        if (auto table = TokenTable::Load()) tokens_ = std::move(*table);
}

void ZeoTokenAttribution::Initialize(const std::vector<CustomTokenEvent>& customTokenEvents, bool enable, bool debug) {
    if (!customTokenEvents.empty()) tokens_ = TokenTable(customTokenEvents);
    enableTokenAttribution = enable;
    enableDebug = debug;
}

IAttributionClient& ZeoTokenAttribution::client() {
    if (!client_) client_ = std::make_shared<LocalAttributionClient>();
    return *client_;
}

bool ZeoTokenAttribution::LogEvent(std::string_view eventName) { return LogEvent(eventName, ParamTable{}); }

bool ZeoTokenAttribution::LogEvent(std::string_view eventName, std::string_view paramName,
                                   std::string_view paramValue) {
    return LogEvent(eventName, ParamTable{{std::string(paramName), std::string(paramValue)}});
}

bool ZeoTokenAttribution::LogEvent(std::string_view eventName, const ParamTable& parameters) {
    if (!enableTokenAttribution) return false;
    const std::string& token = GetToken(eventName);
    // An event without a token stops here, before client() is called, so it never causes the
    // client to be created.
    if (token.empty()) return false;
    try {
        client().TrackEvent(token, eventName, parameters);
    } catch (const std::exception&) {
        // The attribution client's own failures never reach the game.
    }
    // Also reached after a caught exception: true means the event was handed over, not that the
    // client accepted it.
    return true;
}

bool ZeoTokenAttribution::LogRevenue(int32_t network, std::string_view monetizationNetwork, std::string_view adType,
                                     double value, std::string_view currencyCode, std::string_view AdUnitIdentifier) {
    if (!enableTokenAttribution) return false;
    AdRevenueNetwork known = AdRevenueNetwork::For(network);
    // A negative id in the entry makes the entry for network 0 stand in, so the revenue is still
    // reported, under that entry's source.
    if (known.id < 0) known = AdRevenueNetwork::For(0);
    const AdRevenueReport report{known.attributionSource,       value,
                                 std::string(currencyCode),     std::string(monetizationNetwork),
                                 std::string(AdUnitIdentifier), std::string(adType)};
    try {
        client().TrackAdRevenue(report);
    } catch (const std::exception&) {
    }
    if (enableDebug) engine::Debug::LogDebug(std::string("[Analytics] LogRevenue : ") + known.attributionSource);
    return true;
}

}  // namespace Zeo::MOD
