#pragma once
// The simulated ad networks' settings asset "SimAdSdkSettingsData": one entry per
// network id. A network without an entry, and a missing asset, use the defaults of
// SimNetworkSettings.
#include <vector>

#include "engine/content/resources.h"
#include "game/services/ads/sim/sim_network_settings.h"

namespace ZeoMobileAds::Sim {

struct SimAdSdkSettings {
    static constexpr const char* RESOURCE_PATH = "SimAdSdkSettingsData";

    std::vector<SimNetworkSettings> networks;

    static SimAdSdkSettings Load();
    static SimAdSdkSettings FromJson(const engine::Json& json);
    SimNetworkSettings For(int advertiser) const;
};

}  // namespace ZeoMobileAds::Sim
