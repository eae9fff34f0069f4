#pragma once
// The rewarded adapter of network 6. Its SDK reports on the main thread. A closed video
// calls the game's completion with whether the reward was received during that show
// (false when closed early). Failed loads walk the unit list at once, then retry after
// 40, 80, 160, 320, 640, 1280, 1280, ... s (plus the service's base wait) up to the
// retry limit; after that only the return of focus loads again.
#include "game/services/ads/custom_ads_base.h"

namespace ZeoMobileAds {

class CustomAdsNetwork6 final : public CustomAdsBase {
public:
    static constexpr int ADVERTISER = 6;

    CustomAdsNetwork6() : CustomAdsBase(ADVERTISER) {}
    ~CustomAdsNetwork6() override;

    void InitializeAds(UserConsent consent, UserConsent ccpaConsent,
                       const std::vector<PlatformSettings>& platformSettings) override;
    void ShowRewardVideo(CompleteMethod completeMethod) override;
    void ShowRewardVideo(CompleteMethodWithAdvertiser completeMethod) override;
    void UpdateConsent(UserConsent, UserConsent) override {}
    std::string AdapterName() const override { return "CustomAdsNetwork6"; }
    void LoadRewardedVideo() override;
    std::unique_ptr<engine::Component> Clone() const override;

    bool rewardedVideoCompleted() const { return _rewardedVideoCompleted; }

private:
    void Listen();
    void OnLoaded(const std::string& adSource);
    void OnFailedToLoad(const SdkError& error);
    void OnDisplayed();
    void OnFailedToDisplay(const SdkError& error);
    void OnRewardReceived();
    void OnDismissed();
    void OnPaid(int64_t micros);
    void Show(CompleteMethod one, CompleteMethodWithAdvertiser two);

    bool _rewardedVideoCompleted = false;
};

}  // namespace ZeoMobileAds
