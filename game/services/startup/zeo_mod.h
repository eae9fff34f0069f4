#pragma once
// The root of the service kit, on the persistent scene object "ZeoMOD". The main
// controller starts it once:
//
//   Zeo::MOD::ZeoMOD::Initialize();
//   Consts::GameConfig::Instance().SetDefaultConfigs(ZeoMOD::RemoteConfig());
//   ZeoMOD::OnRemoteFetchDoneEvent().Add([] { ... });   // or poll RemoteConfig().IsFetchDone
//
// Initialize: the common component (settings, connectivity), the activity record
// "ZeoPluginsUserActive" (one more session; one more active day when the calendar day
// changed), the mod settings "ModSettingsData", the kit components (ZeoAnalytics,
// ZeoRemoteConfig, ZeoTokenAttribution, EventLevelPlay), then the start-up routine:
// cloud check -> remote fetch (or fetch reported done) -> push subscriptions and
// "loading_start" -> start-of-session analytics -> notification permission. With the
// cloud services switched off the whole routine completes inside Initialize.
//
// The activity record is written when the application pauses and when it quits.
// Logging (debug mode, not silenced by the common settings):
// "[Zeo MOD] " + message.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/services/startup/mod_settings.h"
#include "game/services/startup/user_active_data.h"

namespace Zeo::MOD {

class ZeoAnalytics;
class ZeoRemoteConfig;
class ZeoTokenAttribution;
class EventLevelPlay;
enum class DependencyStatus;

class ZeoMOD final : public engine::ComponentOf<ZeoMOD> {
public:
    static constexpr const char* PLAYER_PREF_USER_ACTIVE = "ZeoPluginsUserActive";
    static constexpr const char* PERMISSION_POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";
    // Android 13 is the first to ask for the notification permission.
    static constexpr int FIRST_SDK_WITH_NOTIFICATION_PERMISSION = 33;

    static ZeoMOD& Instance();
    // The whole start-up; runs once per engine.
    static void Initialize();
    static bool initialized();

    static ZeoRemoteConfig& RemoteConfig();
    static ZeoAnalytics& Analytics();
    static ZeoTokenAttribution& TokenAttribution();
    static ::Zeo::MOD::EventLevelPlay& EventLevelPlay();
    // Raised with the cloud check's result.
    static engine::Event<bool>& OnCloudInitializedEvent();
    // Raised once, when the remote fetch is done (ZeoRemoteConfig::SetFetchDone). A
    // listener added later is not called: read RemoteConfig().IsFetchDone.
    static engine::Event<>& OnRemoteFetchDoneEvent();

    float TimeStart = 0;  // game time when Initialize ran
    ModSettings modSettings;
    UserActiveData userActiveData;
    bool IsUserFirstOpen = false;
    bool IsUserActiveDayChange = false;
    bool enableCloudServices = false;
    bool enableRemoteConfig = false;
    bool enableAnalytics = false;
    bool enablePushMessaging = false;
    bool enableDebug = false;
    bool IsCloudInitialized = false;
    bool IsCheckDependencyCloudDone = false;
    engine::Ref<ZeoAnalytics> analytics;
    engine::Ref<ZeoRemoteConfig> remoteConfig;
    engine::Ref<ZeoTokenAttribution> tokenAttribution;
    engine::Ref<::Zeo::MOD::EventLevelPlay> eventLevelPlay;

    // Writes the activity record now.
    void SaveUserActiveData() const;

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Run();
    void ImportData();
    void CountUserActivity();
    void CreateComponents();
    engine::Routine StartUp();
    void OnCloudChecked(DependencyStatus status);
    void RecordCloudResult(bool success);
    void SubscribePush();
    void RequestNotificationPermission();
    void Log(std::string_view message) const;
    void LogError(std::string_view message) const;

    int _tokenListener = 0;
    int _messageListener = 0;
};

}  // namespace Zeo::MOD
