#pragma once
// The kit's common settings, authored as the asset "CommonSettingsData"
// (content/CommonSettingsData.json, members named like the fields). Addresses are
// settings, never built in; KESTREL_CONNECTIVITY_CHECK_URLS replaces the check
// addresses (comma- or space-separated). Without a check address there is no web probe
// and the device's reachability alone answers (a release build names a well-known
// public site there).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ZeoPlugins {

struct CommonSettings {
    static constexpr const char* ASSET_PATH = "CommonSettingsData";
    static constexpr const char* ENV_CHECK_URLS = "KESTREL_CONNECTIVITY_CHECK_URLS";

    bool EnableProductBuild = false;
    bool DisableAllDebugMode = false;
    bool DisableAllDebugLog = false;
    bool DisableInGameDebug = false;
    std::string PolicyLink;
    std::string TermOfService;
    std::string PackageNameIOS;
    // Used only when building the application.
    std::string CustomNameBuild;
    std::string CustomPathBuild;
    bool EnableCheckNetworkReachability = true;
    bool EnableCheckInternetConnection = true;
    int IntervalCheckConnection = 30;  // seconds
    // The probe's check addresses and the time-out of one probe request.
    std::vector<std::string> DomainsCheckInternet;
    int TimeoutCheckConnection = 10000;  // milliseconds

    static CommonSettings FromJson(const nlohmann::json& json);
    // The asset with the environment overrides applied; none when it is missing or
    // not a JSON object.
    static std::optional<CommonSettings> Load(std::string_view path = ASSET_PATH);
    void ApplyEnvironment();
};

}  // namespace ZeoPlugins
