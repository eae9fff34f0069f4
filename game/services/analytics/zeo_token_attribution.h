#pragma once
// Forwards events to the attribution service by token: only an event whose name has a
// non-empty token in the table is tracked, with its parameters as text partner
// parameters. Also reports ad revenue. Lives on the kit object "ZeoMOD"; ZeoMOD's
// start-up calls Initialize with the mod settings.
//
// The table starts as the authored CSV content/ZeoAttributionTokens.csv. Errors thrown by
// the client are caught and ignored. Tokens are never written to the log.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/services/analytics/i_attribution_client.h"
#include "game/services/analytics/token_table.h"

namespace Zeo::MOD {

class ZeoTokenAttribution final : public engine::ComponentOf<ZeoTokenAttribution> {
public:
    // Finds or adds the component on the kit object.
    static ZeoTokenAttribution& Instance();

    bool enableTokenAttribution = false;
    bool enableDebug = false;

    // `customTokenEvents` replaces the table when it is not empty (the authored CSV is kept
    // otherwise).
    void Initialize(const std::vector<CustomTokenEvent>& customTokenEvents, bool enable, bool debug);
    void SetTokenTable(TokenTable table) { tokens_ = std::move(table); }
    const TokenTable& tokenTable() const { return tokens_; }
    // The token for an event name; empty when none is configured.
    const std::string& GetToken(std::string_view eventName) const { return tokens_.TokenFor(eventName); }

    // Each returns true when the event went to the client (enabled and a token exists).
    bool LogEvent(std::string_view eventName);
    bool LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
    bool LogEvent(std::string_view eventName, const ParamTable& parameters);

    // One paid notice: `network` is the ad network id (see AdRevenueNetwork), `value` the
    // amount in `currencyCode`, `adType` the ad type's text ("Rewarded").
    bool LogRevenue(int32_t network, std::string_view monetizationNetwork, std::string_view adType, double value,
                    std::string_view currencyCode, std::string_view AdUnitIdentifier);

    // The embedded client (LocalAttributionClient) unless another is set.
    void SetClient(std::shared_ptr<IAttributionClient> client) { client_ = std::move(client); }
    IAttributionClient& client();

    void Awake() override;

private:
    TokenTable tokens_;
    std::shared_ptr<IAttributionClient> client_;
};

}  // namespace Zeo::MOD
