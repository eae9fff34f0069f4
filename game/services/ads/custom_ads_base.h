#pragma once
// What the two working rewarded adapters share: the unit ids and their waterfall, the
// reload lock while offline, the reload when focus returns to a waterfall that gave
// up, timed reloads, and the event records they relay. Each adapter owns its
// network's SDK (made by MakeRewardedAdSdk) and says how it loads, shows and reports.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/services/ads/ad_load_failed_data.h"
#include "game/services/analytics/ad_event_data.h"
#include "game/services/ads/i_custom_ads.h"
#include "game/services/ads/i_rewarded_ad_sdk.h"
#include "game/services/ads/rewarded_waterfall.h"

namespace ZeoMobileAds {

class CustomAdsBase : public engine::Component, public ICustomAds {
public:
    // Loads the video of the current unit (timers and triggers call this).
    virtual void LoadRewardedVideo() = 0;

    // Before InitializeAds: the SDK to use instead of this build's (tests, tools).
    void SetSdk(std::unique_ptr<IRewardedAdSdk> sdk) { sdk_ = std::move(sdk); }
    IRewardedAdSdk* sdk() const { return sdk_.get(); }

    int advertiserId() const { return advertiser_; }
    const std::string& currentRewardID() const { return currentRewardID_; }
    const RewardedWaterfall& waterfall() const { return waterfall_; }
    bool reloadLocked() const { return reloadLock_; }
    const AdLoadFailedData& lastLoadFailure() const { return loadFailed_; }
    bool initializedAds() const { return initialized_; }

    // A video is loaded and the SDK can show it.
    bool IsRewardVideoAvailable() override;
    // Per frame: the first frame online after a locked load loads again, and so does a
    // waterfall that gave up while the device had no network, once it has one again
    // (when the kit does not watch the network, failed loads are all it sees).
    void Update() override;
    // Focus regained (the engine reports it as the end of a pause).
    void OnApplicationPause(bool paused) override;

    // Fixed values of both adapters.
    float waitWaterfallLoadAd = 0.1f;
    float reloadTimeOfRewardVideo = 30;
    bool debug = false;

protected:
    explicit CustomAdsBase(int advertiser) : advertiser_(advertiser) {}

    // Step 1 of InitializeAds: copies the service's values; false when already started.
    bool BeginInitialize();
    // Steps 2 and 3: the unit id from the settings, the remote record and the code.
    void ResolveUnitIds(const std::vector<PlatformSettings>& platformSettings);
    // Steps 1 to 3 of a load: sets the current unit and relays "call_load"; false when
    // the load stops here (no unit, or offline: the reload lock is set).
    bool BeginLoad();
    // The waterfall's answer to a failed load, logged when debug is on.
    RewardedWaterfall::Step StepAfterFailure(float scale, const SdkError& error);
    void KeepFailure(const SdkError& error);
    void LoadAfter(float seconds);
    AdEventData Event(const char* action) const;
    // Real seconds since start-up, and milliseconds since the last show or close.
    static double Now();
    int32_t MillisecondsSinceShow() const;

    RewardedWaterfall waterfall_;
    std::string currentRewardID_;
    std::string adSource_;
    PlatformSettings platform_;  // this build's entry; empty when the settings have none
    bool initialized_ = false;
    bool reloadLock_ = false;
    double timeShowRewarded_ = 0;
    AdLoadFailedData loadFailed_;
    CompleteMethod OnCompleteMethod;
    CompleteMethodWithAdvertiser OnCompleteMethodWithAdvertiser;
    // Last member: destroyed first, so a notice still on the SDK's thread finds the
    // adapter whole.
    std::unique_ptr<IRewardedAdSdk> sdk_;

private:
    engine::Routine LoadAfterRoutine(float seconds);
    void ReloadWhenTheNetworkReturns();
    int advertiser_;
    bool offlineSinceGaveUp_ = false;
    double nextNetworkLook_ = 0;
};

// The first settings entry of the platform this build serves. The game ships on
// Android; desktop and headless runs use the same entry.
const PlatformSettings* ShippingPlatformSettings(const std::vector<PlatformSettings>& platformSettings);

}  // namespace ZeoMobileAds
