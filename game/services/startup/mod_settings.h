#pragma once
// The kit's mod settings, authored as the asset "ModSettingsData"
// (content/ModSettingsData.json, members named like the fields; a missing member keeps
// the default below, a member of the wrong kind is logged and keeps it too).
//
// The remote configuration's address and token are settings; the environment variables
// KESTREL_REMOTE_CONFIG_URL and KESTREL_REMOTE_CONFIG_TOKEN replace them when set (an
// empty value clears them). No address: the fetch fails and the game plays on its
// defaults. Neither is ever logged in full.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/analytics/token_table.h"
#include "game/services/remote_config/custom_remote_config.h"

namespace Zeo::MOD {

struct ModSettings {
    static constexpr const char* ASSET_PATH = "ModSettingsData";
    static constexpr const char* ENV_REMOTE_CONFIG_URL = "KESTREL_REMOTE_CONFIG_URL";
    static constexpr const char* ENV_REMOTE_CONFIG_TOKEN = "KESTREL_REMOTE_CONFIG_TOKEN";

    bool debugMode = false;
    bool enableCloudServices = false;
    bool enableRemoteConfig = false;
    bool enableAnalytics = false;
    bool enablePushMessaging = false;
    bool enableTokenAttribution = false;
    std::string tokenAttributionCSV;     // not read at run time
    int versionForceUpdate = 0;          // not read at run time
    int firstLevelShowRate = 0;          // not read at run time
    int numberLevelBetweenShowRate = 0;  // not read at run time
    bool enableTutorial = false;         // not read
    bool notificationPermissionsAndroid = false;
    // {"key": ..., "value": ...}; a boolean or number value is taken as its text.
    std::vector<CustomRemoteConfig> CustomRemoteConfigs;
    // {"eventName": ..., "androidToken": ..., "iosToken": ...}
    std::vector<CustomTokenEvent> CustomTokenEvents;

    // Where the remote configuration is fetched from (HTTP GET, a JSON object of
    // key -> text), and the bearer token sent with it.
    std::string remoteConfigUrl;
    std::string remoteConfigToken;
    // The local consent service asks for the consent form (it has none to show).
    bool consentFormRequired = false;

    static ModSettings FromJson(const nlohmann::json& json);
    // The asset with the environment applied; none when it is missing or not an object.
    static std::optional<ModSettings> Load(std::string_view path = ASSET_PATH);
    void ApplyEnvironment();
};

}  // namespace Zeo::MOD
