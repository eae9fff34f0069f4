#pragma once
// The game's entry to rewarded videos. The main controller makes one at start-up,
// after the service kit, and hands it to the screens as `AdsController`:
//
//   adsController->ShowRewardedVideo("video_win_claim", [this] { CollectX(); });
//
// The action runs only when the reward is earned; a refusal, a skipped video or a
// failure is never reported. Making the facade starts the service and reports every
// rewarded-video step to the analytics under "ad_reward", counts closed videos and
// revenue into the level record, and logs ad impressions.
#include <functional>
#include <string>
#include <vector>

#include "game/services/ads/ad_paid_data.h"
#include "game/services/analytics/ad_event_data.h"

namespace ZeoMobileAds {

class ZeoMobileAdImplement {
public:
    ZeoMobileAdImplement();
    ~ZeoMobileAdImplement();
    ZeoMobileAdImplement(const ZeoMobileAdImplement&) = delete;
    ZeoMobileAdImplement& operator=(const ZeoMobileAdImplement&) = delete;

    void ShowRewardedVideo(const std::string& position, std::function<void()> actionCompleted);

private:
    static void Report(AdEventData data);
    static void OnRewardedClosed(const AdEventData& data);
    static void OnPaid(const std::string& network, const std::string& adType, const AdPaidData& paid);

    struct Subscription;
    std::vector<Subscription> subscriptions_;
};

}  // namespace ZeoMobileAds
