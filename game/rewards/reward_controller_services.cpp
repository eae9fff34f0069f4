/*
 * Connects the reward code to ads, analytics and the activity record through replaceable function
 * entries. The constructor fills the entries with lambdas that look up the real service at each
 * call, so a service that starts later is picked up without rewiring. Callers use the wrapper
 * methods, which test an entry before calling it, and reach the engine's shared instance through
 * Current.
 */
#include "game/rewards/reward_controller_services.h"

#include "engine/core/log.h"
#include "game/services/ads/advertisements.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/startup/zeo_mod.h"
#include "game/shell/main_controller.h"

namespace Puzzle {

using Zeo::MOD::ZeoMOD;

RewardControllerServices::RewardControllerServices() {
    // Nothing here may create a kit object as a side effect: until the main controller
    // has started the kit, the rewards run without it.
    IsRewardVideoAvailable = [] {
        ZeoMobileAds::Advertisements* ads = ZeoMobileAds::Advertisements::Find();
        // Find may return null, and an object that exists may still not be initialized; either
        // case counts as no video ready.
        return ads && ZeoMobileAds::Advertisements::initialized() && ads->IsRewardVideoAvailable();
    };
    ShowRewardedVideo = [](const std::string& position, std::function<void()> onCompleted) {
        Controllers::MainController* main = Controllers::MainController::Instance();
        ZeoMobileAds::ZeoMobileAdImplement* ads = main ? main->AdsController() : nullptr;
        // Without the ad service `onCompleted` is dropped and never called, so a caller must grant
        // its reward inside the callback and not after this call returns.
        if (!ads) {
            engine::Debug::LogWarning("No rewarded video service: " + position + " is not offered");
            return;
        }
        ads->ShowRewardedVideo(position, std::move(onCompleted));
    };
    EarnVirtualCurrency = [](int64_t value, std::string_view currency, std::string_view source) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().EarnVirtualCurrency(value, currency, source);
    };
    AdVideoRewarded = [](std::string_view position, std::string_view rewardType) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().AdVideoRewarded(position, rewardType);
    };
    LogEvent = [](std::string_view name) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().LogEvent(name);
    };
    LogEventWithValue = [](std::string_view name, std::string_view param, int64_t value) {
        if (ZeoMOD::initialized()) ZeoMOD::Analytics().LogEvent(name, param, value);
    };
    CurrentUserActivity = []() -> std::optional<UserActivity> {
        // Tested before Instance is used, so that asking for the counters doesn't create the kit.
        if (!ZeoMOD::initialized()) return std::nullopt;
        const auto& data = ZeoMOD::Instance().userActiveData;
        return UserActivity{data.UserActiveDay, data.UserActiveSession};
    };
}

RewardControllerServices& RewardControllerServices::Current() {
    return engine::Engine::Current().Service<RewardControllerServices>();
}

// Leaves every entry empty, which the wrappers treat as a step to skip. Calling an empty
// std::function directly throws std::bad_function_call, so code that uses an entry without its
// wrapper needs the same test.
void RewardControllerServices::Clear() {
    IsRewardVideoAvailable = nullptr;
    ShowRewardedVideo = nullptr;
    EarnVirtualCurrency = nullptr;
    AdVideoRewarded = nullptr;
    LogEvent = nullptr;
    LogEventWithValue = nullptr;
    CurrentUserActivity = nullptr;
}

// With the entry missing, the callback is discarded without being run, just as when the default
// entry finds no ad service.
void RewardControllerServices::ShowVideo(const std::string& position, std::function<void()> onCompleted) const {
    if (ShowRewardedVideo) ShowRewardedVideo(position, std::move(onCompleted));
}

// Reports the amount to analytics only; the player's gems are added elsewhere, as
// PopupOfflineEarning does in Pay.
void RewardControllerServices::Earn(int64_t value, std::string_view source) const {
    if (EarnVirtualCurrency) EarnVirtualCurrency(value, "Gem", source);
}

void RewardControllerServices::VideoRewarded(std::string_view position) const {
    if (AdVideoRewarded) AdVideoRewarded(position, "Gem");
}

void RewardControllerServices::Event(std::string_view name) const {
    if (LogEvent) LogEvent(name);
}

void RewardControllerServices::Event(std::string_view name, std::string_view param, int64_t value) const {
    if (LogEventWithValue) LogEventWithValue(name, param, value);
}

std::optional<RewardControllerServices::UserActivity> RewardControllerServices::Activity() const {
    // An empty result has two sources that look the same to the caller: a missing entry, or a kit
    // that isn't initialized yet.
    return CurrentUserActivity ? CurrentUserActivity() : std::nullopt;
}

}  // namespace Puzzle
