/*
 * Fills a table of callables that forward to the service kit, and copies fetched remote values
 * into the game's configuration. Entries that need a running kit test initialized() at call time,
 * not at construction, so the table can be built before the kit starts. Since Clear can empty the
 * entries, callers test one before calling it.
 */
#include "game/shell/shell_services.h"

#include "engine/core/log.h"
#include "game/data/config/game_config.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/connectivity/zeo_const.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "game/services/startup/zeo_mod.h"

namespace Controllers {

using Zeo::MOD::ZeoMOD;

ShellServices::ShellServices() {
    // Until ZeoMOD::Initialize has run, nothing below may create the kit object as a
    // side effect: a scene opened on its own runs without the kit.
    InitializeKit = [] { ZeoMOD::Initialize(); };
    RemoteConfig = []() -> Consts::IRemoteConfig* { return ZeoMOD::initialized() ? &ZeoMOD::RemoteConfig() : nullptr; };
    // Without a kit this answers true while IsFetchSuccess answers false: waiting ends at once,
    // and no remote tuning is applied.
    IsFetchDone = [] { return !ZeoMOD::initialized() || ZeoMOD::RemoteConfig().IsFetchDone; };
    IsFetchSuccess = [] { return ZeoMOD::initialized() && ZeoMOD::RemoteConfig().IsFetchSuccess; };
    EnableGDPR = [] { return ZeoMOD::initialized() && ZeoMOD::RemoteConfig().EnableGDPR; };
    MakeAdsController = [] { return std::make_shared<ZeoMobileAds::ZeoMobileAdImplement>(); };
    LoadingEnd = [] {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().LoadingEnd();
    };
    LogEvent = [](std::string_view name) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().LogEvent(name);
    };
    PolicyLink = [] { return ZeoPlugins::ZeoCONST::PolicyLink(); };
    AllowInGameDebug = [] {
        return !ZeoPlugins::ZeoCONST::DisableAllDebugMode() && !ZeoPlugins::ZeoCONST::DisableInGameDebug();
    };
}

// Calling an emptied std::function throws std::bad_function_call, hence the tests in the callers.
// The tuning flag is kept, so clearing does not allow a second application.
void ShellServices::Clear() {
    InitializeKit = nullptr;
    RemoteConfig = nullptr;
    IsFetchDone = nullptr;
    IsFetchSuccess = nullptr;
    EnableGDPR = nullptr;
    MakeAdsController = nullptr;
    LoadingEnd = nullptr;
    LogEvent = nullptr;
    PolicyLink = nullptr;
    AllowInGameDebug = nullptr;
}

bool ShellServices::ApplyRemoteTuningOnce() {
    // The entries are tested before IsFetchSuccess is called. A false return here or below leaves
    // the flag unset, so a later call can still apply the values once the fetch succeeds.
    if (remoteTuningApplied_ || !IsFetchSuccess || !RemoteConfig || !IsFetchSuccess()) return false;
    Consts::IRemoteConfig* remote = RemoteConfig();
    if (!remote) return false;
    remoteTuningApplied_ = true;
    Consts::GameConfig::Instance().UpdateConfigsFromRemote(*remote);
    engine::Debug::Log("[GameConfig] Remote tuning applied");
    return true;
}

ShellServices& ShellServices::Current() { return engine::Engine::Current().Service<ShellServices>(); }

}  // namespace Controllers
