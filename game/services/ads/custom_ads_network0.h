#pragma once
// The rewarded adapter of network 0. Its SDK may raise the opened, closed and
// reward-earned notices on a thread of its own, so those notices only set flags; the
// per-frame update acts on them on the main thread, in the order closed, opened,
// reward earned, so the close is relayed before the game's reward runs. The game's
// completion is called (with true) only on a reward; a video closed before its reward
// calls nothing.
//
// Loads carry the request extras "npa" (personal-data consent denied: "1"),
// "is_designed_for_families" ("true" / "false") and "rdp" (sale-of-data opt-out: "1").
// Failed loads walk the unit list 0.1 s apart, then retry after 2, 4, 8, 16, 32, 64,
// 64, ... s (plus the service's base wait) up to the retry limit.
#include <atomic>

#include "game/services/ads/custom_ads_base.h"

namespace ZeoMobileAds {

class CustomAdsNetwork0 final : public CustomAdsBase {
public:
    static constexpr int ADVERTISER = 0;

    CustomAdsNetwork0() : CustomAdsBase(ADVERTISER) {}
    ~CustomAdsNetwork0() override;

    void InitializeAds(UserConsent consent, UserConsent ccpaConsent,
                       const std::vector<PlatformSettings>& platformSettings) override;
    void ShowRewardVideo(CompleteMethod completeMethod) override;
    void ShowRewardVideo(CompleteMethodWithAdvertiser completeMethod) override;
    void UpdateConsent(UserConsent consent, UserConsent ccpaConsent) override;
    std::string AdapterName() const override { return "CustomAdsNetwork0"; }
    void LoadRewardedVideo() override;
    void Update() override;
    std::unique_ptr<engine::Component> Clone() const override;

    const std::string& personalDataText() const { return _npa; }
    const std::string& saleOfDataText() const { return _rdp; }
    const std::string& familyText() const { return _isDesignedForFamilies; }
    bool pendingReload() const { return _pendingReload; }

private:
    void Listen();
    void OnLoaded(const std::string& adSource);
    void OnFailedToLoad(const SdkError& error);
    void OnFailedToShow(const SdkError& error);
    void OnClicked();
    void OnPaid(int64_t micros, const std::string& currency, const std::string& precision);
    void HandleClosed();
    void HandleOpened();
    void HandleRewardEarned();
    void Show(CompleteMethod one, CompleteMethodWithAdvertiser two);

    std::string _npa = "0";
    std::string _rdp = "0";
    std::string _isDesignedForFamilies = "false";
    bool _pendingReload = false;
    // Set by the SDK's thread, taken by Update.
    std::atomic<bool> _rewardedOpened{false};
    std::atomic<bool> _rewardedClosed{false};
    std::atomic<bool> _rewardEarned{false};
};

}  // namespace ZeoMobileAds
