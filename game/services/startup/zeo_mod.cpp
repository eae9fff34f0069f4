/*
 * Starts the service kit in one pass: the settings and the stored activity record are read, the
 * session is counted, the components are configured, and a coroutine takes over for whatever
 * depends on the cloud check. The check answers through a callback, which records the result and
 * then sets the flag the coroutine waits on. The started flag and the two events live in a
 * per-engine service, so listeners can be added before the component exists. The activity record
 * changes in memory at start and is written back on pause or quit.
 */
#include "game/services/startup/zeo_mod.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/store/pref_store.h"
#include "game/common/date_clock.h"
#include "game/services/analytics/event_level_play.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/analytics/zeo_kit_object.h"
#include "game/services/analytics/zeo_token_attribution.h"
#include "game/services/connectivity/zeo_common.h"
#include "game/services/connectivity/zeo_const.h"
#include "game/services/remote_config/http_remote_config_client.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "game/services/startup/kit_services.h"
#include "game/services/startup/zeo_data.h"

namespace Zeo::MOD {
namespace {

// Held by the engine rather than the component: destroying the component neither drops the
// listeners nor clears the flag, so a second Initialize on the same engine does nothing.
struct ZeoMODState final : engine::EngineService {
    bool initialized = false;
    engine::Event<bool> onCloudInitialized;
    engine::Event<> onRemoteFetchDone;
};

ZeoMODState& State() { return engine::Engine::Current().Service<ZeoMODState>(); }

}  // namespace

ZeoMOD& ZeoMOD::Instance() { return ZeoKitObject::Component<ZeoMOD>(); }
// True from early in Run, so it does not tell whether the cloud check or the remote fetch has
// finished.
bool ZeoMOD::initialized() { return State().initialized; }
// The accessors go to each component's own Instance, not to the references CreateComponents
// stores, which stay empty until Run.
ZeoRemoteConfig& ZeoMOD::RemoteConfig() { return ZeoRemoteConfig::Instance(); }
ZeoAnalytics& ZeoMOD::Analytics() { return ZeoAnalytics::Instance(); }
ZeoTokenAttribution& ZeoMOD::TokenAttribution() { return ZeoTokenAttribution::Instance(); }
::Zeo::MOD::EventLevelPlay& ZeoMOD::EventLevelPlay() { return ::Zeo::MOD::EventLevelPlay::Instance(); }
engine::Event<bool>& ZeoMOD::OnCloudInitializedEvent() { return State().onCloudInitialized; }
engine::Event<>& ZeoMOD::OnRemoteFetchDoneEvent() { return State().onRemoteFetchDone; }

// Silent until Run has set enableDebug. ImportData runs before that and so reports through
// engine::Debug directly.
void ZeoMOD::Log(std::string_view message) const {
    if (enableDebug) engine::Debug::Log("[Zeo MOD] " + std::string(message));
}

void ZeoMOD::LogError(std::string_view message) const {
    if (enableDebug) engine::Debug::LogError("[Zeo MOD] " + std::string(message));
}

void ZeoMOD::Initialize() {
    if (State().initialized) return;
    Instance().Run();
}

void ZeoMOD::Run() {
    ZeoPlugins::ZeoCommon::Initialize();
    // Set before the work below, so that an Initialize call made from within it returns at once
    // instead of starting a second run.
    State().initialized = true;
    TimeStart = engine::Time::time();
    ImportData();
    enableCloudServices = modSettings.enableCloudServices;
    enableRemoteConfig = modSettings.enableRemoteConfig;
    enableAnalytics = modSettings.enableAnalytics;
    enablePushMessaging = modSettings.enablePushMessaging;
    enableDebug = modSettings.debugMode && !ZeoPlugins::ZeoCONST::DisableAllDebugLog();
    // Written once the debug switch is known, so that a quiet build stays quiet.
    Log("==> Initialized MOD");
    // The counts must be final before CreateComponents hands them to analytics, and StartUp needs
    // the references stored there, so the coroutine comes last.
    CountUserActivity();
    CreateComponents();
    StartCoroutine(StartUp());
}

void ZeoMOD::ImportData() {
    // With no stored record, or an unreadable one, the fresh record assigned here stays in use and
    // counting begins anew.
    userActiveData = {};
    if (engine::PlayerPrefs::HasKey(PLAYER_PREF_USER_ACTIVE)) {
        if (auto data = UserActiveData::FromJson(engine::PlayerPrefs::GetString(PLAYER_PREF_USER_ACTIVE)))
            userActiveData = *data;
        else engine::Debug::LogWarning("[Zeo MOD] The activity record is unreadable; a new one starts");
    }
    if (auto settings = ModSettings::Load()) modSettings = std::move(*settings);
    else
        engine::Debug::LogError(
            "The mod settings ModSettingsData.json in the content folder are missing or unreadable; the defaults stay");
}

void ZeoMOD::CountUserActivity() {
    userActiveData.UserActiveSession += 1;
    const Puzzle::DateTime today = Puzzle::DateClock::Now().Date();
    if (userActiveData.HasLastActive()) {
        // Whole dates are compared, and a gap adds one day however long it is: last active on the
        // 10th and started on the 13th gives +1, not +3. A second start on the same date, or a
        // clock set back, adds nothing.
        if (today.Ticks() > userActiveData.LastActiveDateTime.Date().Ticks()) {
            userActiveData.UserActiveDay += 1;
            IsUserActiveDayChange = true;
        }
    } else {
        // A first open is reported as a day change too, but UserActiveDay keeps the value the
        // record starts with.
        IsUserActiveDayChange = true;
        IsUserFirstOpen = true;
    }
    userActiveData.LastActiveDateTime = today;
    Log(fmt::format("[User Active] Session {0}, Day {1}", userActiveData.UserActiveSession,
                    userActiveData.UserActiveDay));
}

void ZeoMOD::CreateComponents() {
    ZeoAnalytics& a = ZeoAnalytics::Instance();
    a.EnableAnalytics = modSettings.enableAnalytics;
    a.EnableDebug = enableDebug;
    a.TimeStart = TimeStart;
    a.SetUserActivity(
        {userActiveData.UserActiveSession, userActiveData.UserActiveDay, IsUserFirstOpen, IsUserActiveDayChange});
    // A function rather than a value, so that analytics gets the connectivity of the moment it
    // asks.
    a.InternetStatus = [] { return ZeoPlugins::ZeoCommon::Instance().IsInternetAvailability(); };
    analytics = &a;

    ZeoRemoteConfig& r = ZeoRemoteConfig::Instance();
    r.EnableRemoteConfig = modSettings.enableRemoteConfig;
    r.EnableDebug = enableDebug;
    r.modCustomRemoteConfigs = modSettings.CustomRemoteConfigs;
    r.modNotificationPermissionsAndroid = modSettings.notificationPermissionsAndroid;
    // A client supplied by KitServices takes precedence; the HTTP client built from the mod
    // settings is the fallback.
    if (auto client = KitServices::RemoteConfigClient()) r.SetClient(std::move(client));
    else
        r.SetClient(
            std::make_shared<HttpRemoteConfigClient>(modSettings.remoteConfigUrl, modSettings.remoteConfigToken));
    remoteConfig = &r;

    ZeoTokenAttribution& t = ZeoTokenAttribution::Instance();
    t.Initialize(modSettings.CustomTokenEvents, modSettings.enableTokenAttribution, enableDebug);
    tokenAttribution = &t;

    eventLevelPlay = &::Zeo::MOD::EventLevelPlay::Instance();
}

engine::Routine ZeoMOD::StartUp() {
    if (enableCloudServices) {
        // The answer may come after the component is destroyed, so the callback holds a reference
        // it can test instead of a bare this.
        const engine::Ref<ZeoMOD> self(this);
        KitServices::Cloud().CheckAndFixDependenciesAsync([self](DependencyStatus status) {
            if (ZeoMOD* mod = self.get()) mod->OnCloudChecked(status);
        });
    } else {
        // No callback will come on this path, so the flag is set here and the wait below is
        // skipped; listeners still receive false.
        IsCheckDependencyCloudDone = true;
        RecordCloudResult(false);
    }
    if (!IsCheckDependencyCloudDone) co_await engine::WaitUntil([this] { return IsCheckDependencyCloudDone; });

    if (IsCloudInitialized) {
        if (enablePushMessaging) SubscribePush();
        if (enableAnalytics && analytics) analytics->LoadingStart();
    } else if (remoteConfig) {
        // Without the cloud no fetch is started, so it is reported as done; otherwise code waiting
        // for the fetch would never go on.
        remoteConfig->SetFetchDone();
    }
    if (analytics) analytics->LogStartOfSession();
    RequestNotificationPermission();
}

void ZeoMOD::OnCloudChecked(DependencyStatus status) {
    if (status == DependencyStatus::Available) {
        Log(KitServices::Cloud().Name() + " initialized");
        // Recording comes first, so ZeoRemoteConfig::Initialize has run before InitializeRemote.
        // Listeners of the cloud event therefore run before the two components have their own
        // IsCloudInitialized set.
        RecordCloudResult(true);
        if (analytics) analytics->IsCloudInitialized = true;
        if (remoteConfig) {
            remoteConfig->IsCloudInitialized = true;
            remoteConfig->InitializeRemote();
        }
    } else {
        LogError("Could not resolve all " + KitServices::Cloud().Name() + " dependencies: " + ToString(status));
        RecordCloudResult(false);
    }
    // Set last, because StartUp resumes on this flag and reads IsCloudInitialized straight away.
    IsCheckDependencyCloudDone = true;
}

void ZeoMOD::RecordCloudResult(bool success) {
    // Set ahead of the event, so a listener that reads the flag agrees with the value it is
    // passed.
    if (success) IsCloudInitialized = true;
    OnCloudInitializedEvent().Invoke(success);
    if (remoteConfig) remoteConfig->Initialize();
}

void ZeoMOD::SubscribePush() {
    IPushMessaging& push = KitServices::Push();
    const engine::Ref<ZeoMOD> self(this);
    // The token identifies the device to the push service: it is never written out.
    _tokenListener = push.AddTokenReceived([self](const std::string&) {
        if (ZeoMOD* mod = self.get()) mod->Log("Received Registration Token: ");
    });
    _messageListener = push.AddMessageReceived([self](const std::string& from) {
        if (ZeoMOD* mod = self.get()) mod->Log("Received a new message from: " + from);
    });
}

void ZeoMOD::RequestNotificationPermission() {
    // Read as it stands when StartUp gets here, which waits for the cloud check but not for the
    // remote fetch. If the switch is off, nothing is marked and a later start can still ask.
    if (!remoteConfig || !remoteConfig->NotificationPermissionsAndroid) return;
    if (ZeoData::IsRequestPermissionAndroid13()) return;
    // Marked before the device is examined, so a device that needs no request is settled as well:
    // SDK 32 is marked and left alone, SDK 33 is marked and asked.
    ZeoData::SetRequestPermissionAndroid13(true);
    IDevicePlatform& device = KitServices::Device();
    if (!device.IsAndroid() || device.AndroidSdkLevel() < FIRST_SDK_WITH_NOTIFICATION_PERMISSION) return;
    if (analytics) analytics->LogEvent("permission_view");
    const engine::Ref<ZeoMOD> self(this);
    const std::string permission = PERMISSION_POST_NOTIFICATIONS;
    device.RequestPermission(
        permission,
        [self, permission] {
            ZeoMOD* mod = self.get();
            if (!mod) return;
            if (mod->analytics) mod->analytics->LogEvent("allow_access_click");
            mod->Log(permission + " PermissionCallbacks_PermissionGranted ++");
        },
        [self, permission] {
            ZeoMOD* mod = self.get();
            if (!mod) return;
            if (mod->analytics) mod->analytics->LogEvent("not_allow_click");
            mod->Log(permission + " PermissionCallbacks_PermissionDenied ++");
        });
}

void ZeoMOD::SaveUserActiveData() const {
    engine::PlayerPrefs::SetString(PLAYER_PREF_USER_ACTIVE, userActiveData.ToJson());
}

void ZeoMOD::OnApplicationPause(bool paused) {
    // Before Run the record in memory has not been loaded, and saving it would overwrite the
    // stored counts.
    if (paused && State().initialized) SaveUserActiveData();
}

void ZeoMOD::OnApplicationQuit() {
    if (State().initialized) SaveUserActiveData();
}

void ZeoMOD::OnDestroy() {
    // An id of 0 means not subscribed; when both are 0 the push service is not touched at all.
    if (!_tokenListener && !_messageListener) return;
    IPushMessaging& push = KitServices::Push();
    push.Remove(_tokenListener);
    push.Remove(_messageListener);
    _tokenListener = _messageListener = 0;
}

}  // namespace Zeo::MOD
