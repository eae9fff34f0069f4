#pragma once
// The adapter of a network without a working integration (ids 1 to 5 and 7 to 9): it
// never has a video and does nothing when asked.
#include "game/services/ads/i_custom_ads.h"
#include "engine/core/component.h"

namespace ZeoMobileAds {

class CustomAdsPlaceholder final : public engine::ComponentOf<CustomAdsPlaceholder>, public ICustomAds {
public:
    explicit CustomAdsPlaceholder(int advertiser = 1) : advertiser_(advertiser) {}

    void InitializeAds(UserConsent, UserConsent, const std::vector<PlatformSettings>&) override {}
    bool IsRewardVideoAvailable() override { return false; }
    void ShowRewardVideo(CompleteMethod) override {}
    void ShowRewardVideo(CompleteMethodWithAdvertiser) override {}
    void UpdateConsent(UserConsent, UserConsent) override {}
    std::string AdapterName() const override;

    int advertiserId() const { return advertiser_; }

private:
    int advertiser_;
};

}  // namespace ZeoMobileAds
