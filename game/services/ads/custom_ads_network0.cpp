/*
 * Keeps a rewarded video loaded for network 0 and turns the SDK's notices into event records and
 * the game's completion. InitializeAds resolves the unit ids, configures the SDK and starts the
 * first load; after that a close, a failed show or a failed load asks for another, unless the
 * waterfall has given up. Opened, closed and reward notices cross from the SDK's thread through
 * atomic flags that Update takes, while the other notices are handled where they arrive. Failures
 * only mark a pending reload, which Update turns into a timed one.
 */
#include "game/services/ads/custom_ads_network0.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/services/ads/advertisements.h"
#include "game/services/ads/supported_advertisers.h"

namespace ZeoMobileAds {
namespace {

// Enum values 0 and 1 give "0"; 2 and above give "1".
std::string ConsentText(UserConsent consent) { return static_cast<int>(consent) > 1 ? "1" : "0"; }

}  // namespace

// Derived members are destroyed before base members, so without this reset the base's sdk_ would
// outlive the atomic flags declared in this class.
CustomAdsNetwork0::~CustomAdsNetwork0() {
    // Join the SDK's thread while the flags it writes still exist.
    sdk_.reset();
}

std::unique_ptr<engine::Component> CustomAdsNetwork0::Clone() const {
    // A live SDK connection is not copied; the copy starts uninitialized.
    return std::make_unique<CustomAdsNetwork0>();
}

void CustomAdsNetwork0::InitializeAds(UserConsent consent, UserConsent ccpaConsent,
                                      const std::vector<PlatformSettings>& platformSettings) {
    if (!BeginInitialize()) return;
    ResolveUnitIds(platformSettings);
    // An SDK handed in earlier through SetSdk is kept.
    if (!sdk_) sdk_ = MakeRewardedAdSdk(ADVERTISER);

    _isDesignedForFamilies = platform_.directedForChildren ? "true" : "false";
    SdkRequestConfiguration config;
    if (platform_.directedForChildren) {
        config.maxAdContentRating = "G";
        config.tagForChildDirectedTreatment = 1;
        config.tagForUnderAgeOfConsent = 1;
    }
    config.testDeviceIds = platform_.testDeviceIds;
    sdk_->SetRequestConfiguration(config);
    UpdateConsent(consent, ccpaConsent);

    // The listener is set before Initialize, so the notices of the first load, started by the
    // completion below, have a receiver.
    Listen();
    sdk_->Initialize(platform_.appId.id, [this] {
        if (!waterfall_.CurrentUnitId().empty()) LoadRewardedVideo();
    });
}

// Both texts are read when a load is requested, so a change reaches the next load and not a video
// already loaded.
void CustomAdsNetwork0::UpdateConsent(UserConsent consent, UserConsent ccpaConsent) {
    _npa = ConsentText(consent);
    _rdp = ConsentText(ccpaConsent);
}

void CustomAdsNetwork0::Listen() {
    RewardedAdListener l;
    l.onLoaded = [this](const std::string& source) { OnLoaded(source); };
    l.onFailedToLoad = [this](const SdkError& e) { OnFailedToLoad(e); };
    // These three may run on the SDK's thread: flags only.
    l.onOpened = [this] { _rewardedOpened.store(true); };
    l.onClosed = [this] { _rewardedClosed.store(true); };
    l.onRewardEarned = [this](const std::string&, double) { _rewardEarned.store(true); };
    l.onFailedToShow = [this](const SdkError& e) { OnFailedToShow(e); };
    l.onClicked = [this] { OnClicked(); };
    l.onPaid = [this](int64_t micros, const std::string& currency, const std::string& precision) {
        OnPaid(micros, currency, precision);
    };
    sdk_->SetListener(std::move(l));
}

void CustomAdsNetwork0::LoadRewardedVideo() {
    if (!BeginLoad()) return;
    if (!sdk_) return;
    // A video still held is dropped before the new request. This comes after BeginLoad, so a load
    // stopped for lack of a unit or network leaves the held video in place.
    sdk_->DestroyLoadedAd();
    Advertisements::Instance().HandleRewardedRequest(Event("request"));
    sdk_->LoadRewarded(currentRewardID_,
                       {{"npa", _npa}, {"is_designed_for_families", _isDesignedForFamilies}, {"rdp", _rdp}});
}

void CustomAdsNetwork0::OnLoaded(const std::string& adSource) {
    waterfall_.OnLoadSucceeded(Advertisements::Instance().disableResetWaterfallWhenLoadSuccess);
    adSource_ = adSource;
    Advertisements::Instance().HandleRewardedLoaded(Event("loaded"));
}

void CustomAdsNetwork0::OnFailedToLoad(const SdkError& error) {
    const auto step = StepAfterFailure(1, error);
    // The delay travels to Update in reloadTimeOfRewardVideo: 0.1 s for the next unit, or the
    // waterfall's own delay for a retry. Any other step leaves the flag alone, so no reload is
    // timed.
    if (step.next == RewardedWaterfall::Next::NextUnit) {
        reloadTimeOfRewardVideo = waitWaterfallLoadAd;
        _pendingReload = true;
    } else if (step.next == RewardedWaterfall::Next::Retry) {
        reloadTimeOfRewardVideo = step.delay;
        _pendingReload = true;
    }
    KeepFailure(error);
}

void CustomAdsNetwork0::OnFailedToShow(const SdkError& error) {
    // The stored completion stays: nothing was earned, and nothing is reported to the game.
    reloadTimeOfRewardVideo = waitWaterfallLoadAd;
    // The waterfall is not stepped here, because only failed loads move it.
    _pendingReload = true;
    AdEventData failed = Event("show_failed");
    failed.AdErrorMessage = Advertisements::ConvertErrorMessage(std::to_string(error.code));
    Advertisements::Instance().HandleRewardShowFailed(std::move(failed));
}

void CustomAdsNetwork0::OnClicked() { Advertisements::Instance().HandleRewardedClicked(Event("clicked")); }

void CustomAdsNetwork0::OnPaid(int64_t micros, const std::string& currency, const std::string& precision) {
    // Micros are millionths of the currency unit: 12500 gives 0.0125. DefaultValue and MicroValue
    // both carry the raw 12500, unlike network 6, whose DefaultValue is the converted amount.
    const double value = static_cast<double>(micros) / 1000000.0;
    engine::Debug::Log(fmt::format("Rewarded received a paid event. (currency: {0}, value: {1}", currency, micros));
    AdPaidData paid;
    paid.DefaultValue = static_cast<double>(micros);
    paid.Value = value;
    paid.MicroValue = static_cast<double>(micros);
    paid.CurrencyCode = currency;
    paid.Precision = precision;
    paid.AdUnit = currentRewardID_;
    paid.Mediation = adSource_;
    Advertisements::Instance().HandlePaidEvent(ADVERTISER, SupportedAdTypes::Rewarded, paid);
    AdEventData data = Event("paid");
    data.AdPaidValue = value;
    Advertisements::Instance().HandleRewardedPaid(std::move(data));
}

void CustomAdsNetwork0::Update() {
    // Clearing the flag before starting the timer makes one failure time one reload; a later
    // failure sets it again for a later frame.
    if (_pendingReload) {
        _pendingReload = false;
        LoadAfter(reloadTimeOfRewardVideo);
    }
    CustomAdsBase::Update();
    // The exchange reads and clears in one step, so a notice arriving from the SDK's thread at
    // that moment is not lost. The flags do not count: two closes between frames are handled as
    // one.
    if (_rewardedClosed.exchange(false)) HandleClosed();
    if (_rewardedOpened.exchange(false)) HandleOpened();
    if (_rewardEarned.exchange(false)) HandleRewardEarned();
}

void CustomAdsNetwork0::HandleClosed() {
    AdEventData closed = Event("closed");
    // Measured before the clock is reset below: shown at 100 s and closed at 130 s gives 30000 ms.
    // After the reset, a show at 190 s reports an AdDistance of 60000 ms.
    closed.AdDuration = MillisecondsSinceShow();
    timeShowRewarded_ = Now();
    Advertisements::Instance().HandleRewardedClosed(std::move(closed));
    LoadRewardedVideo();
}

void CustomAdsNetwork0::HandleOpened() { Advertisements::Instance().HandleRewardedOpen(Event("open")); }

void CustomAdsNetwork0::HandleRewardEarned() {
    engine::Debug::Log("==> On Reward Ad Complete => ");
    // Show sets at most one of the two. Each is emptied before it is called, so a repeated reward
    // notice does not call it again.
    if (auto one = std::exchange(OnCompleteMethod, nullptr)) one(true);
    if (auto two = std::exchange(OnCompleteMethodWithAdvertiser, nullptr)) two(true, AdvertiserName(ADVERTISER));
    Advertisements::Instance().HandleRewardedRecieve(Event("receive"));
}

void CustomAdsNetwork0::ShowRewardVideo(CompleteMethod completeMethod) { Show(std::move(completeMethod), nullptr); }

void CustomAdsNetwork0::ShowRewardVideo(CompleteMethodWithAdvertiser completeMethod) {
    Show(nullptr, std::move(completeMethod));
}

void CustomAdsNetwork0::Show(CompleteMethod one, CompleteMethodWithAdvertiser two) {
    // Without a ready video the call ends before any event, clock or completion changes, and the
    // caller is not called back.
    if (!sdk_ || !sdk_->HasLoadedAd() || !sdk_->CanShowAd()) return;
    AdEventData callShow = Event("call_show");
    callShow.AdDistance = MillisecondsSinceShow();
    Advertisements::Instance().HandleRewardedCallShow(std::move(callShow));
    timeShowRewarded_ = Now();
    // Only this show's completion is kept: one left from a video closed before its
    // reward must not be paid by a later one.
    OnCompleteMethod = std::move(one);
    OnCompleteMethodWithAdvertiser = std::move(two);
    sdk_->Show();
}

}  // namespace ZeoMobileAds
