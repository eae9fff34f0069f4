/*
 * Runs the rewarded videos of network 6 directly from its SDK's notices, with no flags or
 * per-frame step of its own. InitializeAds sets the listener and starts the first load; a close or
 * a failed show loads again at once, and a failed load follows the waterfall. The reward notice
 * only records that the video was completed, and the dismissal passes that result to the
 * completion stored by Show. This depends on the notices arriving on the main thread.
 */
#include "game/services/ads/custom_ads_network6.h"

#include "engine/core/log.h"
#include "game/services/ads/advertisements.h"
#include "game/services/ads/supported_advertisers.h"

namespace ZeoMobileAds {

// Releases the SDK while this class is still whole, since the listener's callbacks hold this
// object and write its completed flag.
CustomAdsNetwork6::~CustomAdsNetwork6() { sdk_.reset(); }

std::unique_ptr<engine::Component> CustomAdsNetwork6::Clone() const {
    // A live SDK connection is not copied; the copy starts uninitialized.
    return std::make_unique<CustomAdsNetwork6>();
}

void CustomAdsNetwork6::InitializeAds(UserConsent, UserConsent, const std::vector<PlatformSettings>& platformSettings) {
    if (!BeginInitialize()) return;
    ResolveUnitIds(platformSettings);
    if (!sdk_) sdk_ = MakeRewardedAdSdk(ADVERTISER);
    // The handlers below touch completions and relays directly, so background notices would run
    // them off the main thread. The mismatch is only logged, and setup goes on.
    if (sdk_->NoticesOnBackgroundThread())
        engine::Debug::LogError("CustomAdsNetwork6 expects its network's notices on the main thread");
    Listen();
    sdk_->Initialize(platform_.appId.id, [this] {
        if (!waterfall_.CurrentUnitId().empty()) LoadRewardedVideo();
    });
}

void CustomAdsNetwork6::Listen() {
    RewardedAdListener l;
    l.onLoaded = [this](const std::string& source) { OnLoaded(source); };
    l.onFailedToLoad = [this](const SdkError& e) { OnFailedToLoad(e); };
    l.onOpened = [this] { OnDisplayed(); };
    l.onFailedToShow = [this](const SdkError& e) { OnFailedToDisplay(e); };
    l.onClicked = [this] { Advertisements::Instance().HandleRewardedClicked(Event("clicked")); };
    l.onRewardEarned = [this](const std::string&, double) { OnRewardReceived(); };
    l.onClosed = [this] { OnDismissed(); };
    l.onPaid = [this](int64_t micros, const std::string&, const std::string&) { OnPaid(micros); };
    sdk_->SetListener(std::move(l));
}

void CustomAdsNetwork6::LoadRewardedVideo() {
    if (!BeginLoad()) return;
    if (!sdk_) return;
    Advertisements::Instance().HandleRewardedRequest(Event("request"));
    // No request extras are sent, and consent values play no part in this adapter.
    sdk_->LoadRewarded(currentRewardID_, {});
}

void CustomAdsNetwork6::OnLoaded(const std::string& adSource) {
    waterfall_.OnLoadSucceeded(Advertisements::Instance().disableResetWaterfallWhenLoadSuccess);
    adSource_ = adSource;
    Advertisements::Instance().HandleRewardedLoaded(Event("loaded"));
}

void CustomAdsNetwork6::OnFailedToLoad(const SdkError& error) {
    // The scale of 20 stretches the first retry wait from 2 s to 40 s, before the service's base
    // wait is added.
    const auto step = StepAfterFailure(20, error);
    // Kept before the next load starts, so a failure reported during that load is not overwritten
    // by this older one.
    KeepFailure(error);
    if (step.next == RewardedWaterfall::Next::NextUnit) LoadRewardedVideo();
    else if (step.next == RewardedWaterfall::Next::Retry) LoadAfter(step.delay);
}

void CustomAdsNetwork6::ShowRewardVideo(CompleteMethod completeMethod) { Show(std::move(completeMethod), nullptr); }

void CustomAdsNetwork6::ShowRewardVideo(CompleteMethodWithAdvertiser completeMethod) {
    Show(nullptr, std::move(completeMethod));
}

void CustomAdsNetwork6::Show(CompleteMethod one, CompleteMethodWithAdvertiser two) {
    // The event and the clock come before the availability check, so an attempt without a video is
    // still relayed and the next AdDistance counts from it. Such an attempt stores no completion
    // and calls none.
    AdEventData callShow = Event("call_show");
    callShow.AdDistance = MillisecondsSinceShow();
    Advertisements::Instance().HandleRewardedCallShow(std::move(callShow));
    timeShowRewarded_ = Now();
    if (!IsRewardVideoAvailable()) return;
    OnCompleteMethod = std::move(one);
    OnCompleteMethodWithAdvertiser = std::move(two);
    // Cleared for each show, so a reward from an earlier video cannot count for this one.
    _rewardedVideoCompleted = false;
    sdk_->Show();
}

void CustomAdsNetwork6::OnDisplayed() { Advertisements::Instance().HandleRewardedOpen(Event("open")); }

void CustomAdsNetwork6::OnFailedToDisplay(const SdkError& error) {
    AdEventData failed = Event("show_failed");
    failed.AdErrorMessage = Advertisements::ConvertErrorMessage(std::to_string(error.code));
    Advertisements::Instance().HandleRewardShowFailed(std::move(failed));
    // The stored completion is neither called nor cleared here; the next successful call to Show
    // replaces it.
    LoadRewardedVideo();
}

void CustomAdsNetwork6::OnRewardReceived() {
    _rewardedVideoCompleted = true;
    Advertisements::Instance().HandleRewardedRecieve(Event("receive"));
}

void CustomAdsNetwork6::OnDismissed() {
    // Copied first, because a completion that starts another show would clear the flag. Here the
    // completion runs before the close is relayed, the reverse of network 0.
    const bool completed = _rewardedVideoCompleted;
    if (auto one = std::exchange(OnCompleteMethod, nullptr)) one(completed);
    if (auto two = std::exchange(OnCompleteMethodWithAdvertiser, nullptr)) two(completed, AdvertiserName(ADVERTISER));
    AdEventData closed = Event("closed");
    closed.AdDuration = MillisecondsSinceShow();
    timeShowRewarded_ = Now();
    Advertisements::Instance().HandleRewardedClosed(std::move(closed));
    LoadRewardedVideo();
}

void CustomAdsNetwork6::OnPaid(int64_t micros) {
    // 12500 micros give 0.0125, used for both DefaultValue and Value, while MicroValue is scaled
    // back to 12500. The notice's currency and precision are not passed in; the record carries
    // USD.
    const double revenue = static_cast<double>(micros) / 1000000.0;
    AdEventData data = Event("paid");
    data.AdPaidValue = revenue;
    Advertisements::Instance().HandleRewardedPaid(std::move(data));
    AdPaidData paid;
    paid.DefaultValue = revenue;
    paid.Value = revenue;
    paid.MicroValue = revenue * 1000000.0;
    paid.CurrencyCode = "USD";
    paid.AdUnit = currentRewardID_;
    paid.Mediation = adSource_;
    Advertisements::Instance().HandlePaidEvent(ADVERTISER, SupportedAdTypes::Rewarded, paid);
}

}  // namespace ZeoMobileAds
