#pragma once
// The service kit's remote configuration, on the kit object "ZeoMOD" (created and driven
// by ZeoMOD). It keeps the kit's settings and an open list of custom key/value entries
// in step with the remote-configuration service, and announces once per run that the
// fetch is done (ZeoMOD::OnRemoteFetchDoneEvent, IsFetchDone), also when the fetch
// fails, times out (2000 ms) or the service is not used.
//
//   remote.SetDefault("gem_gift_first_open", 5);      // before Initialize
//   ... ZeoMOD: Initialize() -> InitializeRemote() -> fetch -> activate -> read
//   int gems = remote.GetIntCustomConfig("gem_gift_first_open");
//
// Custom entries: runtime registrations (SetRuntimeCustomConfig / SetDefault, first
// registration wins) merged before the authored ones of the mod settings (runtime wins);
// only entries registered before Initialize are merged. Getters read the merged list:
// an absent key reads as false / 0 / none, and so does a value that is not of the asked
// kind (logged once per key).
//
// After a successful activation every value is read (a key the service holds nothing for
// reads as false / 0 / empty); after a failed or pending fetch only the values the
// service holds (kept from an earlier run, or the registered defaults) are read, and the
// rest keep theirs. A completed fetch is read again 2 s of real time later.
//
// Logging (EnableDebug): "[Zeo RemoteConfig] " + message, and at the debug level
// "[Remote Config] " + key + " : " + value. Update notices, listener errors and errors while reading
// the values are logged whatever EnableDebug says.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/data/config/i_remote_config.h"
#include "game/services/remote_config/ad_key.h"
#include "game/services/remote_config/custom_remote_config.h"
#include "game/services/remote_config/i_remote_config_client.h"

namespace Zeo::MOD {

class ZeoRemoteConfig final : public engine::ComponentOf<ZeoRemoteConfig>, public Consts::IRemoteConfig {
public:
    static constexpr int FETCH_TIMEOUT_MS = 2000;
    static constexpr float DELAYED_CHECK_SECONDS = 2;

    // Finds or adds the component on the kit object.
    static ZeoRemoteConfig& Instance();

    // --- Custom entries ---------------------------------------------------------------
    std::optional<std::vector<CustomRemoteConfig>> runtimeCustomRemoteConfigs;  // none until the first registration
    std::vector<CustomRemoteConfig> customRemoteConfigs;                        // merged by Initialize
    // From the mod settings, set by ZeoMOD when it creates the component.
    std::vector<CustomRemoteConfig> modCustomRemoteConfigs;
    bool modNotificationPermissionsAndroid = false;

    // --- Kit values ---------------------------------------------------------------------
    bool NotificationPermissionsAndroid = false;
    int32_t MaxRetryLoadAd = 0;
    float WaitAdditionRetryLoadAd = 0;  // seconds
    float WaitWaterfallLoadAd = 0;      // seconds
    int32_t DisableResetWaterfallWhenLoadSuccess = 0;
    bool EnableShowLoadingAds = false;
    float TimeShowLoadingAds = 0;  // seconds
    std::string AdOrderJson;
    std::optional<AdKey> NetworkKey0;
    std::optional<AdKey> NetworkKey6;
    std::optional<AdKey> NetworkKey9;
    std::string RateOrderJson;
    int32_t NumberLevelBetweenShowRate = 0;
    int32_t FirstLevelShowRate = 0;
    int32_t SecondsLevelShowRate = 0;
    bool EnableGDPR = false;
    bool EnableUMP = false;
    bool EnableTutorial = false;
    int VersionForceUpdate = 0;
    int rateType = 0;
    bool EnableDebug = false;
    bool EnableRemoteConfig = false;
    bool IsCloudInitialized = false;
    bool IsFetchSuccess = false;  // an activation completed
    bool IsFetchDone = false;     // set once by SetFetchDone

    // --- Registration (before Initialize) ------------------------------------------------
    bool SetRuntimeCustomConfig(std::string_view key, std::string_view value) override;

    // --- Getters (the merged list) -------------------------------------------------------
    std::optional<std::string> GetStringCustomConfig(std::string_view key) const override;
    // As Consts::IRemoteConfig's, and a text not of the kind is logged once per key.
    bool GetBoolCustomConfig(std::string_view key) const;
    int32_t GetIntCustomConfig(std::string_view key) const;
    int64_t GetLongCustomConfig(std::string_view key) const;
    float GetFloatCustomConfig(std::string_view key) const;
    double GetDoubleCustomConfig(std::string_view key) const;

    // --- Life cycle (ZeoMOD) -------------------------------------------------------------
    // Merges the runtime and authored entries into customRemoteConfigs.
    void Initialize();
    // Registers the defaults, subscribes to update notices, then fetches.
    void InitializeRemote();
    // The first call announces that the fetch is done; later calls do nothing.
    void SetFetchDone();

    // The service client; HttpRemoteConfigClient without an address unless one is set.
    void SetClient(std::shared_ptr<IRemoteConfigClient> client);
    IRemoteConfigClient& client();

    void OnDestroy() override;

private:
    void Fetch();
    void OnFetchEnded(TaskStatus status);
    void OnActivated();
    void OnConfigUpdate(const ConfigUpdateEventArgs& update);
    engine::Routine DelayedCheck();

    // Each group is read under its own protection.
    // `onlyHeld`: leave what the service holds no value for as it is.
    void ReadValues(bool onlyHeld);
    void ReadCommonGroup();
    void ReadAdGroup();
    void ReadCustomGroup();
    template <class F>
    void ReadGroup(std::string_view name, F&& read);

    // None when only held values are read (after a failed fetch) and the service holds
    // nothing for the key; otherwise the value, or the kind's default when it does not
    // parse (logged once per key).
    std::optional<bool> ReadBool(const char* key);
    std::optional<int32_t> ReadInt(const char* key);
    std::optional<double> ReadDouble(const char* key);
    std::optional<std::string> ReadString(const char* key);
    void ReadAdKey(const char* key, std::optional<AdKey>& field);
    const CustomRemoteConfig* Find(std::string_view key) const;
    void BadValue(std::string_view key, std::string_view kind, std::string_view text) const;

    void Log(std::string_view message) const;
    void LogPair(std::string_view key, std::string_view value) const;

    std::shared_ptr<IRemoteConfigClient> _client;
    int _updateListener = 0;
    bool _fetchDoneCalled = false;
    bool _onlyHeldValues = false;
    mutable std::set<std::string, std::less<>> _badValueKeys;
};

}  // namespace Zeo::MOD
