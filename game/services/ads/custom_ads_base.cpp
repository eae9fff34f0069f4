/*
 * Runs the part of a rewarded adapter's load cycle that does not depend on its SDK: choosing the
 * unit id, announcing and gating each load, recording failures and restarting after an outage. A
 * derived adapter calls BeginInitialize, then ResolveUnitIds, and opens each LoadRewardedVideo
 * with BeginLoad, which sets the unit id that later event records carry. Two flags drive recovery
 * from Update: reloadLock_ for a load refused offline, and offlineSinceGaveUp_ for a waterfall
 * that ran out of retries. Both lead back to the virtual LoadRewardedVideo.
 */
#include "game/services/ads/custom_ads_base.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/network_reachability.h"
#include "game/services/ads/ads_kit.h"
#include "game/services/ads/advertisements.h"
#include "game/services/ads/custom_ads_unit.h"
#include "game/services/ads/supported_advertisers.h"

namespace ZeoMobileAds {

// The result points into the caller's vector, so it must not outlive it; ResolveUnitIds copies the
// entry for that reason.
const PlatformSettings* ShippingPlatformSettings(const std::vector<PlatformSettings>& platformSettings) {
    for (const auto& p : platformSettings)
        if (p.platform == "Android") return &p;
    return nullptr;
}

double CustomAdsBase::Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

int32_t CustomAdsBase::MillisecondsSinceShow() const {
    return static_cast<int32_t>((Now() - timeShowRewarded_) * 1000.0);
}

AdEventData CustomAdsBase::Event(const char* action) const {
    AdEventData data;
    data.AdPlatForm = AdvertiserName(advertiser_);
    data.AdSource = adSource_;
    data.AdUnitName = currentRewardID_;
    data.AdAction = action;
    return data;
}

bool CustomAdsBase::BeginInitialize() {
    const Advertisements& service = Advertisements::Instance();
    // Copied before the started check, so a repeated call still refreshes these values although it
    // returns false.
    debug = service.debug;
    waterfall_.maxRetryCount = service.maxRetryLoadAd;
    waterfall_.waitAdditionRetryLoadAd = service.waitAdditionRetryLoadAd;
    if (initialized_) return false;
    initialized_ = true;
    return true;
}

void CustomAdsBase::ResolveUnitIds(const std::vector<PlatformSettings>& platformSettings) {
    const PlatformSettings* entry = ShippingPlatformSettings(platformSettings);
    platform_ = entry ? *entry : PlatformSettings{};
    // The last non-empty source wins. With "a" in the settings, "b" from the remote record and
    // nothing from the code, the list holds just "b"; with all three empty it stays empty and
    // BeginLoad refuses to load.
    std::string id = platform_.idRewarded.id;
    if (std::string remote = AdsKit::RemoteRewardedId(advertiser_); !remote.empty()) id = std::move(remote);
    if (std::string code = CustomAdsUnit::RewardVideoId(advertiser_); !code.empty()) id = std::move(code);
    waterfall_.unitIds.clear();
    if (!id.empty()) waterfall_.unitIds.push_back(std::move(id));
    waterfall_.rewardVideoAdUnitIndex = 0;
}

bool CustomAdsBase::BeginLoad() {
    currentRewardID_ = waterfall_.CurrentUnitId();
    AdEventData callLoad = Event("call_load");
    callLoad.AdDuration = 0;
    callLoad.AdDistance = 0;
    Advertisements::Instance().HandleRewardedCallLoad(std::move(callLoad));
    if (waterfall_.unitIds.empty()) return false;
    if (!AdsKit::IsInternetAvailability()) {
        // Update retries once the connection is back. A missing unit id sets no lock, because a
        // connection would not supply one.
        reloadLock_ = true;
        return false;
    }
    return true;
}

RewardedWaterfall::Step CustomAdsBase::StepAfterFailure(float scale, const SdkError& error) {
    // Unit ids are settings: the log names the unit by its index only.
    if (debug)
        engine::Debug::Log(fmt::format("Reward Video load failed: unit index {}, retry {}, code {}, domain {}, {}",
                                       waterfall_.rewardVideoAdUnitIndex, waterfall_.retryCount, error.code,
                                       error.domain, error.message));
    // The failed unit is logged before this call, since the step may move the waterfall to another
    // unit.
    const RewardedWaterfall::Step step = waterfall_.OnLoadFailed(scale);
    if (step.next == RewardedWaterfall::Next::NextUnit && debug)
        engine::Debug::Log("Try load Reward Video with unit id order lowder " +
                           std::to_string(waterfall_.rewardVideoAdUnitIndex));
    return step;
}

void CustomAdsBase::KeepFailure(const SdkError& error) {
    loadFailed_.ErrorDomain = error.domain;
    loadFailed_.ErrorCode = std::to_string(error.code);
    loadFailed_.ErrorMessage = error.message;
    loadFailed_.ErrorResponse = error.response;
    // The listeners get the fixed text for the code; the SDK's own message and response stay in
    // loadFailed_.
    AdEventData failed = Event("load_failed");
    failed.AdErrorMessage = Advertisements::ConvertErrorMessage(loadFailed_.ErrorCode);
    Advertisements::Instance().HandleRewardedLoadFailed(std::move(failed));
}

void CustomAdsBase::LoadAfter(float seconds) { StartCoroutine(LoadAfterRoutine(seconds)); }

engine::Routine CustomAdsBase::LoadAfterRoutine(float seconds) {
    // Real time: a paused or sped-up game clock must not hold back or hurry ad loads.
    co_await engine::WaitForSecondsRealtime(seconds);
    LoadRewardedVideo();
}

bool CustomAdsBase::IsRewardVideoAvailable() { return sdk_ && sdk_->HasLoadedAd() && sdk_->CanShowAd(); }

void CustomAdsBase::Update() {
    if (reloadLock_ && AdsKit::IsInternetAvailability()) {
        // Cleared before loading, because BeginLoad sets it again if the connection has dropped
        // once more.
        reloadLock_ = false;
        if (!IsRewardVideoAvailable()) LoadRewardedVideo();
    }
    ReloadWhenTheNetworkReturns();
}

void CustomAdsBase::ReloadWhenTheNetworkReturns() {
    if (!waterfall_.GaveUp() || waterfall_.unitIds.empty()) {
        offlineSinceGaveUp_ = false;
        return;
    }
    // Reading the interfaces costs a system call: once a second is plenty.
    const double now = Now();
    if (now < nextNetworkLook_) return;
    nextNetworkLook_ = now + 1;
    const bool reachable = engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable;
    if (!reachable) {
        // An outage must be seen before a reload is allowed. Without this flag, a waterfall that
        // gave up while online would be started again at each one-second look.
        offlineSinceGaveUp_ = true;
    } else if (offlineSinceGaveUp_) {
        offlineSinceGaveUp_ = false;
        if (!IsRewardVideoAvailable()) LoadRewardedVideo();
    }
}

void CustomAdsBase::OnApplicationPause(bool paused) {
    if (paused) return;
    // While retries are still running nothing is started here, as their own timer will load.
    if (!waterfall_.unitIds.empty() && !IsRewardVideoAvailable() && waterfall_.GaveUp()) LoadRewardedVideo();
}

}  // namespace ZeoMobileAds
