/*
 * Keeps the kit's shared component alive, applies its settings and tracks whether the internet is
 * usable. Initialize copies the loaded settings into ZeoCONST and ZeoConfig, which the later
 * checks read. Update then calls HandleCheckInternet about once a second; it either settles the
 * answer from reachability or starts a ConnectionManager probe. Results arrive in
 * HandleConnectionResult, and IsInternetAvailability only reads the stored one, so asking never
 * starts a check.
 */
#include "game/services/connectivity/zeo_common.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/network_reachability.h"
#include "game/services/connectivity/connection_manager.h"
#include "game/services/connectivity/zeo_canvas_template.h"
#include "game/services/connectivity/zeo_config.h"
#include "game/services/connectivity/zeo_const.h"

namespace ZeoPlugins {
namespace {

struct ZeoCommonHolder final : engine::EngineService {
    engine::Ref<ZeoCommon> instance;
    // Kept here and not on the component, so it does not depend on whether the component exists.
    bool initialized = false;
};

ZeoCommonHolder& Holder() { return engine::Engine::Current().Service<ZeoCommonHolder>(); }

}  // namespace

ZeoCommon& ZeoCommon::Instance() {
    auto& holder = Holder();
    if (ZeoCommon* found = holder.instance.get()) return *found;
    engine::GameObject* go = engine::GameObject::Create(OBJECT_NAME);
    engine::DontDestroyOnLoad(go);
    ZeoCommon* common = go->AddComponent<ZeoCommon>();
    // Registered before the canvas is built, so a call to Instance during that step finds this
    // object instead of creating a second one.
    holder.instance = common;
    common->CreateCanvas();
    return *common;
}

ZeoCanvas& ZeoCommon::UI() {
    ZeoCommon& common = Instance();
    if (!common.ui) common.CreateCanvas();
    return *common.ui;
}

void ZeoCommon::CreateCanvas() {
    const engine::GameObject* canvasTemplate = ZeoCanvasTemplate::Load(ZeoCanvasTemplate::PATH);
    // Parented to this object's transform, so the canvas persists across scene loads with it.
    engine::GameObject* copy = canvasTemplate ? engine::Instantiate(canvasTemplate, &transform()) : nullptr;
    ui = copy ? copy->GetComponent<ZeoCanvas>() : nullptr;
}

void ZeoCommon::Initialize() {
    auto& holder = Holder();
    if (holder.initialized) return;
    // Set before the settings load, so a failed load is not retried by later calls.
    holder.initialized = true;
    Instance().ApplySettings();
}

bool ZeoCommon::initialized() { return Holder().initialized; }

void ZeoCommon::ApplySettings() {
    commonSettings = CommonSettings::Load();
    if (!commonSettings) {
        engine::Debug::LogError(
            "The common settings CommonSettingsData.json in the content folder are missing or unreadable; the defaults "
            "stay");
        return;
    }
    const CommonSettings& s = *commonSettings;
    // A developer's run keeps the debug tools whatever the shipped switches say.
    const bool developer = ZeoCONST::DeveloperMode();
    // With EnableProductBuild on and no developer mode, product is true and all three switches
    // below become true. In developer mode product is false, and debug mode and in-game debug stay
    // enabled.
    const bool product = s.EnableProductBuild && !developer;
    ZeoCONST::SetEnableProductBuild(product);
    ZeoCONST::SetDisableAllDebugMode(!developer && (product || s.DisableAllDebugMode));
    // Has no developer term of its own: in developer mode the authored DisableAllDebugLog alone
    // decides.
    ZeoCONST::SetDisableAllDebugLog(product || s.DisableAllDebugLog);
    ZeoCONST::SetDisableInGameDebug(!developer && (product || s.DisableInGameDebug));
    ZeoCONST::SetPolicyLink(s.PolicyLink);
    ZeoCONST::SetTermOfService(s.TermOfService);
    ZeoCONST::SetPackageNameIOS(s.PackageNameIOS);
    ZeoConfig::SetEnableNetworkReachable(s.EnableCheckNetworkReachability);
    ZeoConfig::SetEnableInternetConnection(s.EnableCheckInternetConnection);
    ZeoConfig::SetIntervalCheckInternetConnection(s.IntervalCheckConnection);
    ZeoConfig::SetDomainsCheckInternet(s.DomainsCheckInternet);
    ZeoConfig::SetTimeoutCheckInternetConnection(s.TimeoutCheckConnection);
    connectionResult = ConnectionResult::Working;
}

bool ZeoCommon::IsInternetAvailability() const {
    if (!ZeoConfig::EnableNetworkReachable()) return true;
    return connectionResult == ConnectionResult::Working;
}

void ZeoCommon::Update() {
    // The check takes a frame of its own, whose delta is not counted. At 0.25 s a frame, four
    // frames bring the sum to 1 and the fifth runs the check.
    if (_tickOne >= 1) {
        _tickOne = 0;
        HandleCheckInternet();
        return;
    }
    _tickOne += engine::Time::deltaTime();
}

void ZeoCommon::HandleCheckInternet() {
    if (!ZeoConfig::EnableNetworkReachable()) return;
    if (engine::Reachability::internetReachability() == engine::NetworkReachability::NotReachable) {
        HandleConnectionResult(ConnectionResult::NetworkCardDisabled);
        return;
    }
    // Without a probe (switched off, or no check address) the reachability answer is all
    // there is, both ways: a device whose network is back counts as working again, or one
    // network blip would keep the ads from loading for the rest of the run.
    if (!ZeoConfig::EnableInternetConnection() || ZeoConfig::DomainsCheckInternet().empty()) {
        // Reported only on a change, so the steady online state does not write a log line every
        // second.
        if (connectionResult != ConnectionResult::Working) HandleConnectionResult(ConnectionResult::Working);
        return;
    }
    const float minimum = ZeoConfig::MinIntervalCheckInternetConnection();
    // With a minimum of 5, a setting of 30 gives 30 s while online and 5 s after a failure; a
    // setting of 2 is raised to 5.
    const float interval = connectionResult != ConnectionResult::Working
                               ? minimum
                               : std::max(static_cast<float>(ZeoConfig::IntervalCheckInternetConnection()), minimum);
    const float now = engine::Time::time();
    // The last start is initially 0, so the first probe also waits until game time reaches the
    // interval.
    if (now - lastTimeCheckInternetConnection < interval) return;
    // The answer may come after this component is gone; the Ref then yields null and the result is
    // dropped.
    const engine::Ref<ZeoCommon> self(this);
    ConnectionManager::Instance().CheckConnection([self](ConnectionResult result) {
        if (ZeoCommon* common = self.get()) common->HandleConnectionResult(result);
    });
    // Measures from start to start, so with a 10000 ms time-out and a 5 s interval a new cycle can
    // begin while the previous one is still pending.
    lastTimeCheckInternetConnection = now;
}

void ZeoCommon::HandleConnectionResult(ConnectionResult result) {
    if (!ZeoCONST::DisableAllDebugLog())
        engine::Debug::Log(std::string(LOG_TAG) + "==> Handle Connection Result " + ToString(result));
    // Stored even when logging is off, since IsInternetAvailability and the probe interval depend
    // on it.
    connectionResult = result;
}

}  // namespace ZeoPlugins
