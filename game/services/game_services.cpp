
/*
 * Wires the game's service entries to the kit, the ad service and the store page, and supplies the
 * wrappers that skip an entry when it is empty. The constructor fills each std::function with a
 * lambda that looks up its target at call time, so the set can be built before the kit starts.
 * Entries that reach into ZeoMOD, apart from InitializeKit itself, test ZeoMOD::initialized()
 * first and answer with a neutral result when it is false. Clear and ClearKit empty entries
 * afterwards. ApplyRemoteTuningOnce joins the fetch state to the game's configuration.
 */
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "game/data/config/game_config.h"
#include "game/services/ads/advertisements.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/connectivity/zeo_const.h"
#include "game/services/game_services.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "game/services/startup/zeo_mod.h"

namespace Puzzle {

using Zeo::MOD::ZeoMOD;

GameServices::GameServices() {
    // Until ZeoMOD::Initialize has run, nothing below may create the kit object as a
    // side effect: a scene opened on its own runs without the kit.
    InitializeKit = [] { ZeoMOD::Initialize(); };
    // The explicit return type is needed because the two branches have different types, a pointer
    // to the kit's own class and nullptr. Callers borrow the pointer and must expect null.
    RemoteConfig = []() -> Consts::IRemoteConfig* { return ZeoMOD::initialized() ? &ZeoMOD::RemoteConfig() : nullptr; };
    // Without the kit this reads true while IsFetchSuccess reads false: a caller waiting for the
    // fetch is let through, but no remote values are taken to have arrived.
    IsFetchDone = [] { return !ZeoMOD::initialized() || ZeoMOD::RemoteConfig().IsFetchDone; };
    IsFetchSuccess = [] { return ZeoMOD::initialized() && ZeoMOD::RemoteConfig().IsFetchSuccess; };
    EnableGDPR = [] { return ZeoMOD::initialized() && ZeoMOD::RemoteConfig().EnableGDPR; };
    PolicyLink = [] { return ZeoPlugins::ZeoCONST::PolicyLink(); };
    // Does not ask whether the kit runs. A fresh engine has both switches off, so the tool is
    // allowed; setting either one to true forbids it.
    AllowInGameDebug = [] {
        return !ZeoPlugins::ZeoCONST::DisableAllDebugMode() && !ZeoPlugins::ZeoCONST::DisableInGameDebug();
    };
    // Returns nullopt rather than zeros, so a caller can tell "no kit" from levels that were
    // really configured as 0.
    RemoteRateLevels = []() -> std::optional<RateLevels> {
        if (!ZeoMOD::initialized()) return std::nullopt;
        const Zeo::MOD::ZeoRemoteConfig& remote = ZeoMOD::RemoteConfig();
        return RateLevels{remote.FirstLevelShowRate, remote.SecondsLevelShowRate, remote.NumberLevelBetweenShowRate};
    };

    MakeAdsController = [] { return std::make_shared<ZeoMobileAds::ZeoMobileAdImplement>(); };
    // Find() may return null, so the pointer is tested before it is used; the service must also be
    // initialized before it is asked for a video.
    IsRewardVideoAvailable = [] {
        ZeoMobileAds::Advertisements* ads = ZeoMobileAds::Advertisements::Find();
        return ads && ZeoMobileAds::Advertisements::initialized() && ads->IsRewardVideoAvailable();
    };
    // Captures this to reach the weakly held facade, so the entry must not be copied somewhere
    // that outlives this GameServices. The facade is looked up on each call. When it is gone, only
    // a warning is logged and onCompleted is dropped without running.
    ShowRewardedVideo = [this](const std::string& position, std::function<void()> onCompleted) {
        ZeoMobileAds::ZeoMobileAdImplement* ads = AdsController();
        if (!ads) {
            engine::Debug::LogWarning("No rewarded video service: " + position + " is not offered");
            return;
        }
        ads->ShowRewardedVideo(position, std::move(onCompleted));
    };
    // The two callbacks are assigned, not added, so a later call replaces the earlier pair. When
    // no Advertisements object exists yet they are dropped, not kept for later, so call this after
    // the ad service has been created.
    FollowVideoLoading = [](std::function<void()> started, std::function<void()> stopped) {
        ZeoMobileAds::Advertisements* ads = ZeoMobileAds::Advertisements::Find();
        if (!ads) return;
        ads->onWatchRewardAdStart = std::move(started);
        ads->onWatchRewardAdStop = std::move(stopped);
    };

    LoadingEnd = [] {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().LoadingEnd();
    };
    LogEvent = [](std::string_view name) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().LogEvent(name);
    };
    LogEventWithValue = [](std::string_view name, std::string_view param, int64_t value) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().LogEvent(name, param, value);
    };
    LogEventWithParams = [](std::string_view name, const Zeo::MOD::ParamTable& params) {
        if (!ZeoMOD::initialized()) return;
        // An empty table takes the name-only overload, so the event is sent as a plain one.
        if (params.empty()) ZeoMOD::Analytics().LogEvent(name);
        else ZeoMOD::Analytics().LogEvent(name, params);
    };
    // Only RateShow uses text and only RateSubmit uses value; the other cases ignore both. A new
    // enumerator needs its own case here, otherwise it is passed over silently.
    LogMilestone = [](Milestones which, std::string_view text, int64_t value) {
        if (!ZeoMOD::initialized()) return;
        Zeo::MOD::ZeoAnalytics& analytics = ZeoMOD::Analytics();
        switch (which) {
            case Milestones::TutorialBegin: analytics.TutorialBegin(); break;
            case Milestones::TutorialComplete: analytics.TutorialComplete(); break;
            case Milestones::RateShow: analytics.RateShow(text); break;
            case Milestones::RateNotNow: analytics.RateNotNow(); break;
            case Milestones::RateSubmit: analytics.RateSubmit(value); break;
        }
    };
    FunnelUser = [](std::string_view step) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().FunnelUser(step);
    };
    EarnVirtualCurrency = [](int64_t value, std::string_view currency, std::string_view source) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().EarnVirtualCurrency(value, currency, source);
    };
    SpendVirtualCurrency = [](int64_t value, std::string_view currency, std::string_view source) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().SpendVirtualCurrency(value, currency, source);
    };
    AdVideoRewarded = [](std::string_view position, std::string_view rewardType) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().AdVideoRewarded(position, rewardType);
    };
    LevelPlay = []() -> Zeo::MOD::EventLevelPlay* {
        return ZeoMOD::initialized() ? &ZeoMOD::EventLevelPlay() : nullptr;
    };
    // Copies the two counters out, so the result stays valid whatever the kit does later. Day 0 is
    // a real answer, which is why a missing kit gives nullopt instead.
    CurrentUserActivity = []() -> std::optional<UserActivity> {
        if (!ZeoMOD::initialized()) return std::nullopt;
        const auto& data = ZeoMOD::Instance().userActiveData;
        return UserActivity{data.UserActiveDay, data.UserActiveSession};
    };

    OpenStorePage = [] { engine::Application::OpenURL("market://details?id=" + engine::Application::identifier()); };
}

GameServices& GameServices::Current() { return engine::Engine::Current().Service<GameServices>(); }

// Resets the entries only: the ads facade and the remoteTuningApplied_ flag keep their state. An
// entry added to the class has to be added here by hand, or it would survive a Clear.
void GameServices::Clear() {
    InitializeKit = nullptr;
    RemoteConfig = nullptr;
    IsFetchDone = nullptr;
    IsFetchSuccess = nullptr;
    EnableGDPR = nullptr;
    PolicyLink = nullptr;
    AllowInGameDebug = nullptr;
    MakeAdsController = nullptr;
    IsRewardVideoAvailable = nullptr;
    ShowRewardedVideo = nullptr;
    LoadingEnd = nullptr;
    LogEvent = nullptr;
    LogEventWithValue = nullptr;
    LogEventWithParams = nullptr;
    LogMilestone = nullptr;
    FollowVideoLoading = nullptr;
    RemoteRateLevels = nullptr;
    FunnelUser = nullptr;
    EarnVirtualCurrency = nullptr;
    SpendVirtualCurrency = nullptr;
    AdVideoRewarded = nullptr;
    LevelPlay = nullptr;
    CurrentUserActivity = nullptr;
    OpenStorePage = nullptr;
}

// Sets four entries aside, empties everything, then puts the four back. An entry added to Clear is
// therefore dropped here too unless it is also saved and restored. MakeAdsController is among
// those dropped. An entry that was already empty stays empty.
void GameServices::ClearKit() {
    auto videoAvailable = std::move(IsRewardVideoAvailable);
    auto showVideo = std::move(ShowRewardedVideo);
    auto followLoading = std::move(FollowVideoLoading);
    auto openStore = std::move(OpenStorePage);
    Clear();
    IsRewardVideoAvailable = std::move(videoAvailable);
    ShowRewardedVideo = std::move(showVideo);
    FollowVideoLoading = std::move(followLoading);
    OpenStorePage = std::move(openStore);
}

bool GameServices::ApplyRemoteTuningOnce() {
    // The entries are tested for emptiness before IsFetchSuccess is called, since calling an empty
    // std::function throws. Each early return leaves the flag unset, so a call made before the
    // fetch succeeds can simply be repeated later.
    if (remoteTuningApplied_ || !IsFetchSuccess || !RemoteConfig || !IsFetchSuccess()) return false;
    Consts::IRemoteConfig* remote = RemoteConfig();
    if (!remote) return false;
    // Set before the update, so the values are read at most once per GameServices, even when some
    // of them are refused.
    remoteTuningApplied_ = true;
    Consts::GameConfig::Instance().UpdateConfigsFromRemote(*remote);
    engine::Debug::Log("[GameConfig] Remote tuning applied");
    return true;
}

// With the entry cleared, onCompleted is dropped and never runs, so callers must not rely on it to
// continue.
void GameServices::ShowVideo(const std::string& position, std::function<void()> onCompleted) const {
    if (ShowRewardedVideo) ShowRewardedVideo(position, std::move(onCompleted));
}

// Fixes the currency to "Gem", so Earn(50, "shop") reaches the entry as (50, "Gem", "shop"). Spend
// does the same.
void GameServices::Earn(int64_t value, std::string_view source) const {
    if (EarnVirtualCurrency) EarnVirtualCurrency(value, "Gem", source);
}

void GameServices::Spend(int64_t value, std::string_view source) const {
    if (SpendVirtualCurrency) SpendVirtualCurrency(value, "Gem", source);
}

void GameServices::VideoRewarded(std::string_view position, std::string_view rewardType) const {
    if (AdVideoRewarded) AdVideoRewarded(position, rewardType);
}

void GameServices::Event(std::string_view name) const {
    if (LogEvent) LogEvent(name);
}

void GameServices::Event(std::string_view name, std::string_view param, int64_t value) const {
    if (LogEventWithValue) LogEventWithValue(name, param, value);
}

void GameServices::Event(std::string_view name, const Zeo::MOD::ParamTable& params) const {
    if (LogEventWithParams) LogEventWithParams(name, params);
}

void GameServices::Milestone(Milestones which, std::string_view text, int64_t value) const {
    if (LogMilestone) LogMilestone(which, text, value);
}

void GameServices::Funnel(std::string_view step) const {
    if (FunnelUser) FunnelUser(step);
}

std::optional<GameServices::UserActivity> GameServices::Activity() const {
    return CurrentUserActivity ? CurrentUserActivity() : std::nullopt;
}

}  // namespace Puzzle
