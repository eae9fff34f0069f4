#include "game/services/startup/mod_settings.h"

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "game/data/config/i_remote_config.h"
#include "game/services/connectivity/kit_settings_reader.h"

namespace Zeo::MOD {
namespace {

using ZeoPlugins::KitSettingsReader;

// Gives a scalar as text: the number 5 becomes "5" and 1.5 becomes "1.5". Null, arrays and objects
// give none, which makes FromJson skip the entry.
std::optional<std::string> ValueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return Consts::IRemoteConfig::BoolText(value.get<bool>());
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

}  // namespace

ModSettings ModSettings::FromJson(const nlohmann::json& json) {
    ModSettings s;
    const KitSettingsReader in(json, ASSET_PATH);
    in.Read("debugMode", s.debugMode);
    in.Read("enableCloudServices", s.enableCloudServices);
    in.Read("enableRemoteConfig", s.enableRemoteConfig);
    in.Read("enableAnalytics", s.enableAnalytics);
    in.Read("enablePushMessaging", s.enablePushMessaging);
    in.Read("enableTokenAttribution", s.enableTokenAttribution);
    in.Read("tokenAttributionCSV", s.tokenAttributionCSV);
    in.Read("versionForceUpdate", s.versionForceUpdate);
    in.Read("firstLevelShowRate", s.firstLevelShowRate);
    in.Read("numberLevelBetweenShowRate", s.numberLevelBetweenShowRate);
    in.Read("enableTutorial", s.enableTutorial);
    in.Read("notificationPermissionsAndroid", s.notificationPermissionsAndroid);
    in.Read("remoteConfigUrl", s.remoteConfigUrl);
    in.Read("remoteConfigToken", s.remoteConfigToken);
    in.Read("consentFormRequired", s.consentFormRequired);
    if (const nlohmann::json* list = in.Array("CustomRemoteConfigs")) {
        for (const nlohmann::json& e : *list) {
            const std::string key = KitSettingsReader::TextOf(e, "key");
            const auto value = e.is_object() && e.contains("value") ? ValueText(e["value"]) : std::nullopt;
            if (key.empty() || !value) {
                engine::Debug::LogWarning(std::string(ASSET_PATH) +
                                          ": a CustomRemoteConfigs entry without a key "
                                          "or a text value was skipped");
                continue;
            }
            s.CustomRemoteConfigs.push_back({key, *value});
        }
    }
    if (const nlohmann::json* list = in.Array("CustomTokenEvents"))
        s.CustomTokenEvents = TokenTable::FromJson(*list).events();
    return s;
}

std::optional<ModSettings> ModSettings::Load(std::string_view path) {
    const auto json = engine::Resources::Load(path);
    // Returns before the environment is looked at, so the variables alone cannot stand in for a
    // missing asset.
    if (!json || !json->is_object()) return std::nullopt;
    ModSettings s = FromJson(*json);
    s.ApplyEnvironment();
    return s;
}

void ModSettings::ApplyEnvironment() {
    // The test is on the optional and not on the text, which is how an empty value can still
    // overwrite the asset's.
    if (auto url = KitSettingsReader::Environment(ENV_REMOTE_CONFIG_URL)) remoteConfigUrl = std::move(*url);
    if (auto token = KitSettingsReader::Environment(ENV_REMOTE_CONFIG_TOKEN)) remoteConfigToken = std::move(*token);
}

}  // namespace Zeo::MOD
