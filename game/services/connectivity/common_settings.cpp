/*
 * Builds the kit's settings in two layers: field defaults overwritten by the members that read
 * correctly, then the environment's replacement for the check addresses. Load runs both in that
 * order, while FromJson alone leaves the environment out.
 */
#include "game/services/connectivity/common_settings.h"

#include "engine/content/resources.h"
#include "game/services/connectivity/kit_settings_reader.h"

namespace ZeoPlugins {

CommonSettings CommonSettings::FromJson(const nlohmann::json& json) {
    CommonSettings s;
    // The asset name only labels the reader's warnings, so they show ASSET_PATH even when Load was
    // given another path.
    const KitSettingsReader in(json, ASSET_PATH);
    in.Read("EnableProductBuild", s.EnableProductBuild);
    in.Read("DisableAllDebugMode", s.DisableAllDebugMode);
    in.Read("DisableAllDebugLog", s.DisableAllDebugLog);
    in.Read("DisableInGameDebug", s.DisableInGameDebug);
    in.Read("PolicyLink", s.PolicyLink);
    in.Read("TermOfService", s.TermOfService);
    in.Read("PackageNameIOS", s.PackageNameIOS);
    in.Read("CustomNameBuild", s.CustomNameBuild);
    in.Read("CustomPathBuild", s.CustomPathBuild);
    in.Read("EnableCheckNetworkReachability", s.EnableCheckNetworkReachability);
    in.Read("EnableCheckInternetConnection", s.EnableCheckInternetConnection);
    in.Read("IntervalCheckConnection", s.IntervalCheckConnection);
    in.Read("DomainsCheckInternet", s.DomainsCheckInternet);
    in.Read("TimeoutCheckConnection", s.TimeoutCheckConnection);
    return s;
}

std::optional<CommonSettings> CommonSettings::Load(std::string_view path) {
    const auto json = engine::Resources::Load(path);
    if (!json || !json->is_object()) return std::nullopt;
    CommonSettings s = FromJson(*json);
    s.ApplyEnvironment();
    return s;
}

void CommonSettings::ApplyEnvironment() {
    // A value such as "a, b" replaces the whole authored list with two entries and adds nothing to
    // it; a set but empty value leaves no address.
    if (const auto urls = KitSettingsReader::Environment(ENV_CHECK_URLS))
        DomainsCheckInternet = KitSettingsReader::SplitList(*urls);
}

}  // namespace ZeoPlugins
