// Sections: Logging, Registration and getters, Life cycle, Reading the values.
#include "game/services/remote_config/zeo_remote_config.h"

#include <algorithm>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/data/config/remote_config_data.h"
#include "game/services/analytics/zeo_kit_object.h"
#include "game/services/connectivity/zeo_config.h"
#include "game/services/remote_config/http_remote_config_client.h"
#include "game/services/remote_config/remote_config_key.h"
#include "game/services/startup/zeo_mod.h"

namespace Zeo::MOD {
namespace {

using Key = REMOTE_CONFIG_KEY;
using Consts::RemoteConfigData;

// The limit counts bytes: a text of 80 is returned whole, one of 81 becomes its first 80 plus
// "...", 83 in all. It keeps a long JSON value from flooding a warning.
std::string Shorten(std::string_view text) {
    constexpr size_t kMax = 80;
    return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

// Prints the shortest decimal text that reads back as the same double. The float fields are
// widened on the way in, so 1.5f prints as 1.5 but 0.1f as 0.10000000149011612; such a tail in the
// log comes from the widening, not from the server.
std::string FloatText(double value) { return fmt::format("{}", value); }

}  // namespace

ZeoRemoteConfig& ZeoRemoteConfig::Instance() { return ZeoKitObject::Component<ZeoRemoteConfig>(); }

// --- Logging -------------------------------------------------------------------------------

void ZeoRemoteConfig::Log(std::string_view message) const {
    if (EnableDebug) engine::Debug::Log("[Zeo RemoteConfig] " + std::string(message));
}

void ZeoRemoteConfig::LogPair(std::string_view key, std::string_view value) const {
    if (EnableDebug) engine::Debug::LogDebug("[Remote Config] " + std::string(key) + " : " + std::string(value));
}

// Warns once per key, whichever getter or reader met the value first; later bad values of that key
// stay silent. Unlike Log, it does not depend on EnableDebug. The wording hangs on the exact kind
// "a boolean", so callers reading booleans must pass that text unchanged.
void ZeoRemoteConfig::BadValue(std::string_view key, std::string_view kind, std::string_view text) const {
    if (!_badValueKeys.emplace(key).second) return;
    engine::Debug::LogWarning("[Zeo RemoteConfig] " + std::string(key) + " is not " + std::string(kind) + " (\"" +
                              Shorten(text) + "\"); read as " + (kind == "a boolean" ? "false" : "0"));
}

// --- Registration and getters --------------------------------------------------------------

bool ZeoRemoteConfig::SetRuntimeCustomConfig(std::string_view key, std::string_view value) {
    if (key.empty()) {
        if (EnableDebug) engine::Debug::LogError("[ERROR] Set Runtime Remote Config Key is Null Or Empty");
        return false;
    }
    // The list stays unset until the first accepted key, and Initialize skips it while unset.
    // Initialize copies the entries, so one added afterwards has no effect until Initialize runs
    // again.
    if (!runtimeCustomRemoteConfigs) runtimeCustomRemoteConfigs.emplace();
    const bool known = std::any_of(runtimeCustomRemoteConfigs->begin(), runtimeCustomRemoteConfigs->end(),
                                   [&](const CustomRemoteConfig& e) { return e.key == key; });
    // The first registration wins: setting "a" to "1" and then to "2" returns false the second
    // time and keeps "1".
    if (known) {
        if (EnableDebug) engine::Debug::LogError("ERROR: Set Runtime Remote Config Duplicate Key " + std::string(key));
        return false;
    }
    runtimeCustomRemoteConfigs->push_back({std::string(key), std::string(value)});
    return true;
}

// The pointer refers into customRemoteConfigs, so it must not be kept across Initialize, which
// clears and refills that list.
const CustomRemoteConfig* ZeoRemoteConfig::Find(std::string_view key) const {
    for (const CustomRemoteConfig& e : customRemoteConfigs)
        if (e.key == key) return &e;
    return nullptr;
}

// An unknown key gives nullopt while a key with an empty value gives an empty text, so the caller
// can tell them apart. The numeric and boolean getters below make no such difference: an unknown
// key silently reads as 0 or false.
std::optional<std::string> ZeoRemoteConfig::GetStringCustomConfig(std::string_view key) const {
    const CustomRemoteConfig* e = Find(key);
    return e ? std::optional<std::string>(e->value) : std::nullopt;
}

bool ZeoRemoteConfig::GetBoolCustomConfig(std::string_view key) const {
    const CustomRemoteConfig* e = Find(key);
    if (!e) return false;
    const auto value = ParseBool(e->value);
    // An unreadable text gives false, as an unknown key does, but leaves a warning behind.
    if (!value) BadValue(key, "a boolean", e->value);
    return value.value_or(false);
}

int32_t ZeoRemoteConfig::GetIntCustomConfig(std::string_view key) const {
    const CustomRemoteConfig* e = Find(key);
    if (!e) return 0;
    const auto value = ParseInteger(e->value);
    // The range is checked on the wide integer before narrowing. "3000000000" is a good integer
    // but exceeds 2147483647, so it gives 0 and a warning instead of a wrapped negative number.
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) {
        BadValue(key, "a 32-bit integer", e->value);
        return 0;
    }
    return static_cast<int32_t>(*value);
}

int64_t ZeoRemoteConfig::GetLongCustomConfig(std::string_view key) const {
    const CustomRemoteConfig* e = Find(key);
    if (!e) return 0;
    const auto value = ParseInteger(e->value);
    if (!value) BadValue(key, "a 64-bit integer", e->value);
    return value.value_or(0);
}

float ZeoRemoteConfig::GetFloatCustomConfig(std::string_view key) const {
    // Parsing and the bad-value warning happen in the double getter; here the result is merely
    // narrowed, so digits beyond float precision are lost.
    return static_cast<float>(GetDoubleCustomConfig(key));
}

double ZeoRemoteConfig::GetDoubleCustomConfig(std::string_view key) const {
    const CustomRemoteConfig* e = Find(key);
    if (!e) return 0;
    const auto value = ParseReal(e->value);
    if (!value) BadValue(key, "a number", e->value);
    return value.value_or(0.0);
}

// --- Life cycle ----------------------------------------------------------------------------

void ZeoRemoteConfig::Initialize() {
    // Starts from an empty list, so texts that ReadCustomGroup wrote into the entries are dropped
    // and the registered ones return.
    customRemoteConfigs.clear();
    // Runtime entries go in before the shipped ones, and a key already present is skipped. That
    // order is what lets the game override a shipped value: runtime "a" = "1" against shipped "a"
    // = "2" leaves "1".
    if (runtimeCustomRemoteConfigs) {
        for (const CustomRemoteConfig& e : *runtimeCustomRemoteConfigs) {
            if (Find(e.key)) {
                if (EnableDebug) engine::Debug::LogError("ERROR: Runtime Remote Config Duplicate Key " + e.key);
                continue;
            }
            customRemoteConfigs.push_back(e);
        }
    }
    for (const CustomRemoteConfig& e : modCustomRemoteConfigs) {
        if (Find(e.key)) {
            if (EnableDebug) engine::Debug::LogError("ERROR: Shipped Remote Config Duplicate Key " + e.key);
            continue;
        }
        customRemoteConfigs.push_back(e);
    }
    // The shipped setting holds until ReadCommonGroup replaces it with the service's value.
    NotificationPermissionsAndroid = modNotificationPermissionsAndroid;
    Log("Initialize");
}

void ZeoRemoteConfig::SetClient(std::shared_ptr<IRemoteConfigClient> client) {
    // Listener ids belong to the client that issued them, so the old client must drop the listener
    // before it is replaced. An id of 0 stands for "no listener". The new client gets one when
    // InitializeRemote runs.
    if (_client && _updateListener) _client->RemoveOnConfigUpdateListener(_updateListener);
    _updateListener = 0;
    _client = std::move(client);
}

IRemoteConfigClient& ZeoRemoteConfig::client() {
    // With no client set, an HTTP client without an address is made: its fetches fail, and the
    // game goes on with defaults and kept values. SetClient therefore has to come before
    // InitializeRemote for the first fetch to reach a server.
    if (!_client) _client = std::make_shared<HttpRemoteConfigClient>(std::string());
    return *_client;
}

void ZeoRemoteConfig::InitializeRemote() {
    // Initialize must have run, since customRemoteConfigs supplies the first defaults. From here
    // the work passes through callbacks: defaults registered, Fetch, OnFetchEnded, then activation
    // and OnActivated, or a direct read of the held values when the fetch failed.
    ConfigDefaultsTable defaults;
    auto add = [&defaults](std::string key, ConfigDefault value) {
        // A custom entry may already hold a kit key: it keeps the custom default.
        const bool known = std::any_of(defaults.begin(), defaults.end(), [&](const auto& d) { return d.first == key; });
        if (!known) defaults.emplace_back(std::move(key), std::move(value));
    };
    for (const CustomRemoteConfig& e : customRemoteConfigs) {
        Log("Custom Remote Config " + e.key + " " + e.value);
        add(e.key, e.value);
    }
    add(Key::NotificationPermissionsAndroid, modNotificationPermissionsAndroid);
    // A registered default counts as a held value (DefaultValue, not StaticValue). After a failed
    // fetch with nothing kept from an earlier run, these zeros are therefore written into the
    // fields too.
    add(Key::MaxRetryLoadAd, 0);
    add(Key::WaitAdditionRetryLoadAd, 0);
    add(Key::WaitWaterfallLoadAd, 0);
    add(Key::DisableResetWaterfallWhenLoadSuccess, 0);
    add(Key::EnableShowLoadingAds, false);
    add(Key::TimeShowLoadingAds, 0);
    // The literal picks ConfigDefault's const char* constructor. Without that overload it would
    // convert to bool, and "True" would be registered instead of an empty text.
    add(Key::AdsOrder, "");
    add(Key::NetworkKey0, "");
    add(Key::NetworkKey6, "");
    add(Key::NetworkKey9, "");
    // The current connectivity settings serve as their own defaults. When the server sends nothing
    // for them, ReadAdGroup writes back the values captured here.
    add(Key::EnableNetworkReachable, ZeoPlugins::ZeoConfig::EnableNetworkReachable());
    add(Key::EnableInternetConnection, ZeoPlugins::ZeoConfig::EnableInternetConnection());
    add(Key::IntervalCheckInternetConnection, ZeoPlugins::ZeoConfig::IntervalCheckInternetConnection());

    IRemoteConfigClient& service = client();
    // A repeated call replaces the listener instead of adding a second one, which would handle
    // each notice twice.
    if (_updateListener) service.RemoveOnConfigUpdateListener(_updateListener);
    // Completions arrive in a later frame, when this component may be gone. The callbacks hold a
    // Ref and test it instead of capturing a bare this.
    const engine::Ref<ZeoRemoteConfig> self(this);
    _updateListener = service.AddOnConfigUpdateListener([self](const ConfigUpdateEventArgs& update) {
        if (ZeoRemoteConfig* remote = self.get()) remote->OnConfigUpdate(update);
    });
    // The fetch starts from the completion, so the defaults are in place before a result is read.
    // If the component has gone by then, the chain ends here.
    service.SetDefaultsAsync(std::move(defaults), [self] {
        ZeoRemoteConfig* remote = self.get();
        if (!remote) return;
        remote->Log("RemoteConfig configured and ready!");
        remote->Fetch();
    });
}

void ZeoRemoteConfig::Fetch() {
    Log("Fetching data...");
    IRemoteConfigClient& service = client();
    // The settings go in first so that this fetch runs under FETCH_TIMEOUT_MS. The minimum
    // interval of 0, with the cache age of 0 below, means held values never spare a request. With
    // the HTTP client a 429 answer still blocks fetching for max(60 s, 0) = 60 s.
    service.SetConfigSettings({FETCH_TIMEOUT_MS, 0});
    const engine::Ref<ZeoRemoteConfig> self(this);
    service.FetchAsync(std::chrono::milliseconds(0), [self](TaskStatus status) {
        if (ZeoRemoteConfig* remote = self.get()) remote->OnFetchEnded(status);
    });
}

void ZeoRemoteConfig::OnFetchEnded(TaskStatus status) {
    // The task's status decides the log line and whether the delayed check starts. What happens to
    // the values is decided separately below, from the client's Info.
    switch (status) {
        case TaskStatus::Canceled: Log("Fetch canceled."); break;
        case TaskStatus::Faulted: Log("Fetch encountered an error."); break;
        case TaskStatus::Completed:
            Log("Fetch completed successfully!");
            // A second reading after a delay. It also reports the fetch as done if the activation
            // callback has not arrived by then.
            StartCoroutine(DelayedCheck());
            break;
    }
    const ConfigInfo info = client().Info();
    switch (info.LastFetchStatus) {
        case LastFetchStatus::Success: {
            const engine::Ref<ZeoRemoteConfig> self(this);
            // The "changed" flag is ignored: even when nothing new was activated, the values have
            // to be read into the fields and the waiting code told.
            client().ActivateAsync([self](bool) {
                if (ZeoRemoteConfig* remote = self.get()) remote->OnActivated();
            });
            break;
        }
        case LastFetchStatus::Failure:
            if (info.LastFetchFailureReason == FetchFailureReason::Throttled)
                Log("Fetch throttled until " + info.ThrottledEndTime.ToString());
            else Log("Fetch failed for unknown reason");
            // The values kept from an earlier run still count.
            ReadValues(true);
            // A failed fetch is still reported as done, so code waiting for the event goes on.
            // IsFetchSuccess is left untouched, which is how listeners tell the two endings apart.
            SetFetchDone();
            break;
        case LastFetchStatus::Pending:
            Log("Latest Fetch call still pending.");
            // Handled as a failure: the held values are read and the waiting code is released.
            ReadValues(true);
            SetFetchDone();
            break;
    }
}

void ZeoRemoteConfig::OnActivated() {
    // The flag and the fields are set before SetFetchDone, because handlers of the event run
    // inside that call and may look at them.
    IsFetchSuccess = true;
    ReadValues(false);
    SetFetchDone();
    Log(fmt::format("Remote data loaded and ready (last fetch time {0}).", client().Info().FetchTime.ToString()));
}

engine::Routine ZeoRemoteConfig::DelayedCheck() {
    co_await engine::WaitForSecondsRealtime(DELAYED_CHECK_SECONDS);
    // Keys the service knows nothing of now read as false, 0 or empty text, even if an earlier
    // pass skipped them. The common group is not read again; the ad fields and custom entries are
    // overwritten with the service's current values.
    _onlyHeldValues = false;
    ReadAdGroup();
    ReadCustomGroup();
    // Does nothing when OnActivated or the failure path has already reported.
    SetFetchDone();
}

void ZeoRemoteConfig::SetFetchDone() {
    // Several paths end here, but the event is raised by the first to arrive. The guard is set
    // before Invoke, so a handler that leads back here cannot raise it a second time; IsFetchDone
    // is set before it so that handlers see it as true.
    if (_fetchDoneCalled) return;
    _fetchDoneCalled = true;
    Log("Set Fetch Done");
    IsFetchDone = true;
    ZeoMOD::OnRemoteFetchDoneEvent().Invoke();
}

void ZeoRemoteConfig::OnConfigUpdate(const ConfigUpdateEventArgs& update) {
    // An error notice carries nothing to activate, so it is logged and dropped.
    if (update.Error) {
        engine::Debug::LogError("[Zeo RemoteConfig] " +
                                fmt::format("Error occurred while listening: {0}", *update.Error));
        return;
    }
    std::string keys;
    // The separator goes before every key but the first: "a" and "b" give "a, b". The parentheses
    // are needed, as + binds tighter than ?:.
    for (const std::string& key : update.UpdatedKeys) keys += (keys.empty() ? "" : ", ") + key;
    engine::Debug::Log("[Zeo RemoteConfig] Updated keys: " + keys);
    // The new values reach the fields and getters at the next start.
    client().ActivateAsync({});
}

void ZeoRemoteConfig::OnDestroy() {
    // Uses _client directly, because client() would create one just to take nothing off it. The
    // client is shared and may outlive this component, so the listener must not stay behind.
    if (_client && _updateListener) _client->RemoveOnConfigUpdateListener(_updateListener);
    _updateListener = 0;
}

// --- Reading the values ----------------------------------------------------------------------

template <class F>
void ZeoRemoteConfig::ReadGroup(std::string_view name, F&& read) {
    // An exception ends its own group and no other: values already read in that group stay, the
    // rest keep what they had, and the next group still runs.
    try {
        read();
    } catch (const std::exception& e) {
        engine::Debug::LogError("[Zeo RemoteConfig] " + std::string(name) + " values could not be read: " + e.what());
    }
}

void ZeoRemoteConfig::ReadValues(bool onlyHeld) {
    // With onlyHeld, a key that has neither a remote value nor a default leaves its field alone.
    // Without it, the same key reads as false, 0 or empty text and overwrites the field. This
    // matters for the rate keys and the switches, which InitializeRemote does not register itself.
    _onlyHeldValues = onlyHeld;
    ReadCommonGroup();
    ReadAdGroup();
    ReadCustomGroup();
}

std::optional<bool> ZeoRemoteConfig::ReadBool(const char* key) {
    const ConfigValue v = client().GetValue(key);
    // nullopt tells the caller to keep its field. It is returned for a missing value, not for a
    // malformed one: a bad text gives false and does replace the field.
    if (_onlyHeldValues && v.Source == ValueSource::StaticValue) return std::nullopt;
    const auto value = v.BooleanValue();
    if (!value) BadValue(key, "a boolean", v.text);
    return value.value_or(false);
}

std::optional<int32_t> ZeoRemoteConfig::ReadInt(const char* key) {
    const ConfigValue v = client().GetValue(key);
    if (_onlyHeldValues && v.Source == ValueSource::StaticValue) return std::nullopt;
    const auto value = v.LongValue();
    // Same range rule as GetIntCustomConfig: a value outside 32 bits becomes 0 with a warning, and
    // is never truncated.
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) {
        BadValue(key, "a 32-bit integer", v.text);
        return 0;
    }
    return static_cast<int32_t>(*value);
}

std::optional<double> ZeoRemoteConfig::ReadDouble(const char* key) {
    const ConfigValue v = client().GetValue(key);
    if (_onlyHeldValues && v.Source == ValueSource::StaticValue) return std::nullopt;
    const auto value = v.DoubleValue();
    if (!value) BadValue(key, "a number", v.text);
    return value.value_or(0.0);
}

std::optional<std::string> ZeoRemoteConfig::ReadString(const char* key) {
    const ConfigValue v = client().GetValue(key);
    // Text needs no conversion, so an empty result is a real value here. Callers that must not
    // store an empty text have to test for it, as ReadAdKey does.
    if (_onlyHeldValues && v.Source == ValueSource::StaticValue) return std::nullopt;
    return v.StringValue();
}

void ZeoRemoteConfig::ReadAdKey(const char* key, std::optional<AdKey>& field) {
    const auto text = ReadString(key);
    if (!text) return;
    LogPair(key, *text);
    // Empty is the registered default of the network keys, so it means "nothing configured" and
    // leaves the present ids in place without a warning.
    if (text->empty()) return;
    // A malformed record leaves the network's ids as they were; the other values are
    // still read.
    if (auto parsed = AdKey::FromJson(*text)) field = std::move(*parsed);
    else BadValue(key, "an ad key record", *text);
}

void ZeoRemoteConfig::ReadCommonGroup() {
    ReadGroup("Common", [this] {
        Log("== Init Common Remote Config ==");
        if (auto v = ReadBool(Key::NotificationPermissionsAndroid)) NotificationPermissionsAndroid = *v;
        // Logs the field after the read, so the line shows the value in effect even when the key
        // was skipped.
        LogPair(Key::NotificationPermissionsAndroid, BoolText(NotificationPermissionsAndroid));
    });
}

void ZeoRemoteConfig::ReadAdGroup() {
    ReadGroup("Mobile Ads", [this] {
        using ZeoPlugins::ZeoConfig;
        Log("== Init Mobile Ads Remote Config ==");
        if (auto v = ReadInt(Key::MaxRetryLoadAd)) MaxRetryLoadAd = *v;
        // Registered as the integer 0 but read as a real number, so the server may send 1.5.
        if (auto v = ReadDouble(Key::WaitAdditionRetryLoadAd)) WaitAdditionRetryLoadAd = static_cast<float>(*v);
        if (auto v = ReadDouble(Key::WaitWaterfallLoadAd)) WaitWaterfallLoadAd = static_cast<float>(*v);
        if (auto v = ReadInt(Key::DisableResetWaterfallWhenLoadSuccess)) DisableResetWaterfallWhenLoadSuccess = *v;
        if (auto v = ReadBool(Key::EnableShowLoadingAds)) EnableShowLoadingAds = *v;
        // The remote number is divided by 1000 before it is stored: 2500 becomes 2.5. The log line
        // below shows the divided value.
        if (auto v = ReadDouble(Key::TimeShowLoadingAds)) TimeShowLoadingAds = static_cast<float>(*v / 1000.0);
        // The three connectivity settings live in ZeoConfig rather than in this class, so they are
        // written through its setters and logged through its getters.
        if (auto v = ReadBool(Key::EnableNetworkReachable)) ZeoConfig::SetEnableNetworkReachable(*v);
        if (auto v = ReadBool(Key::EnableInternetConnection)) ZeoConfig::SetEnableInternetConnection(*v);
        if (auto v = ReadInt(Key::IntervalCheckInternetConnection)) ZeoConfig::SetIntervalCheckInternetConnection(*v);
        LogPair(Key::MaxRetryLoadAd, std::to_string(MaxRetryLoadAd));
        LogPair(Key::WaitAdditionRetryLoadAd, FloatText(WaitAdditionRetryLoadAd));
        LogPair(Key::WaitWaterfallLoadAd, FloatText(WaitWaterfallLoadAd));
        LogPair(Key::DisableResetWaterfallWhenLoadSuccess, std::to_string(DisableResetWaterfallWhenLoadSuccess));
        LogPair(Key::EnableShowLoadingAds, BoolText(EnableShowLoadingAds));
        LogPair(Key::TimeShowLoadingAds, FloatText(TimeShowLoadingAds));
        LogPair(Key::EnableNetworkReachable, BoolText(ZeoConfig::EnableNetworkReachable()));
        LogPair(Key::EnableInternetConnection, BoolText(ZeoConfig::EnableInternetConnection()));
        LogPair(Key::IntervalCheckInternetConnection, std::to_string(ZeoConfig::IntervalCheckInternetConnection()));

        ReadAdKey(Key::NetworkKey0, NetworkKey0);
        ReadAdKey(Key::NetworkKey6, NetworkKey6);
        ReadAdKey(Key::NetworkKey9, NetworkKey9);

        // Unlike the network keys, an empty text is stored. AdsOrder has an empty default, so
        // AdOrderJson is emptied when the server sends no order, while RateOrder without a default
        // keeps its text in a held-only read.
        if (auto v = ReadString(Key::AdsOrder)) AdOrderJson = std::move(*v);
        LogPair(Key::AdsOrder, AdOrderJson);
        if (auto v = ReadString(Key::RateOrder)) RateOrderJson = std::move(*v);
        LogPair(Key::RateOrder, RateOrderJson);
        if (auto v = ReadInt(Key::RateLevelBetween)) NumberLevelBetweenShowRate = *v;
        if (auto v = ReadInt(Key::RateShowFirst)) FirstLevelShowRate = *v;
        if (auto v = ReadInt(Key::RateShowSecond)) SecondsLevelShowRate = *v;
        LogPair(Key::RateLevelBetween, std::to_string(NumberLevelBetweenShowRate));
        LogPair(Key::RateShowFirst, std::to_string(FirstLevelShowRate));
        LogPair(Key::RateShowSecond, std::to_string(SecondsLevelShowRate));

        // The setters of the first two also copy into GameConfig (enableDelete,
        // enableAutoFormat) at once.
        struct Switch {
            const char* key;
            bool (*get)();
            void (*set)(bool);
        };
        // One row per switch ties a key to its getter and setter, so the loop below treats them
        // alike. The pointers are plain function pointers, which works because these accessors
        // need no object.
        const Switch switches[] = {
            {RemoteConfigData::REMOVE_UNIT_SHOW, &RemoteConfigData::RemoveUnitShow,
             &RemoteConfigData::SetRemoveUnitShow},
            {RemoteConfigData::FORMATION_SHOW, &RemoteConfigData::FormationShow, &RemoteConfigData::SetFormationShow},
            {RemoteConfigData::AUTO_UP_BASE, &RemoteConfigData::AutoUpBase, &RemoteConfigData::SetAutoUpBase},
            {RemoteConfigData::VIDEO_FORMATION, &RemoteConfigData::VideoFormation,
             &RemoteConfigData::SetVideoFormation},
            {RemoteConfigData::VIDEO_FREE_GIFT_CLAIM, &RemoteConfigData::VideoFreeGiftClaim,
             &RemoteConfigData::SetVideoFreeGiftClaim},
            {RemoteConfigData::VIDEO_FREE_UNIT, &RemoteConfigData::VideoFreeUnit, &RemoteConfigData::SetVideoFreeUnit},
            {RemoteConfigData::VIDEO_LOSE_CLAIM, &RemoteConfigData::VideoLoseClaim,
             &RemoteConfigData::SetVideoLoseClaim},
            {RemoteConfigData::VIDEO_OFFLINE_CLAIM, &RemoteConfigData::VideoOfflineClaim,
             &RemoteConfigData::SetVideoOfflineClaim},
            {RemoteConfigData::VIDEO_WIN_CLAIM, &RemoteConfigData::VideoWinClaim, &RemoteConfigData::SetVideoWinClaim},
        };
        for (const Switch& s : switches) {
            if (auto v = ReadBool(s.key)) s.set(*v);
            // Reads back through the getter, so the log shows what the game will see, whether or
            // not the key was set just now.
            LogPair(s.key, BoolText(s.get()));
        }
        if (auto v = ReadInt(RemoteConfigData::INTERVAL_FIRST)) RemoteConfigData::SetIntervalFirst(*v);
        if (auto v = ReadInt(RemoteConfigData::FREE_COIN_SHOW)) RemoteConfigData::SetFreeCoinShow(*v);
        LogPair(RemoteConfigData::INTERVAL_FIRST, std::to_string(RemoteConfigData::IntervalFirst()));
        LogPair(RemoteConfigData::FREE_COIN_SHOW, std::to_string(RemoteConfigData::FreeCoinShow()));
    });
}

void ZeoRemoteConfig::ReadCustomGroup() {
    ReadGroup("Custom", [this] {
        Log("== Init Custom Remote Config ==");
        // The entries are changed in place, so the Get...CustomConfig getters return the new texts
        // from here on. _onlyHeldValues plays no part: an entry the client has no value for is
        // kept in either mode.
        for (CustomRemoteConfig& e : customRemoteConfigs) {
            const ConfigValue v = client().GetValue(e.key);
            // Every custom key was registered as a default, so the service holds a text;
            // a client that knows nothing of the key leaves the entry as it is.
            if (v.Source != ValueSource::StaticValue) e.value = v.StringValue();
            LogPair(e.key, e.value);
        }
    });
}

}  // namespace Zeo::MOD
