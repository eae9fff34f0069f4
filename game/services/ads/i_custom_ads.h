#pragma once
// What the rewarded video service asks of one ad network's adapter. An adapter is a
// component on the service's object "MobieAdsScripts"; it keeps a video loaded,
// reports every step to the service's relays on the main thread, and calls the
// completion it was given at most once per show.
//
// The kit's interstitial, banner, app-open and native operations are not part of this
// game and are left out.
#include <functional>
#include <string>
#include <vector>

#include "game/services/ads/platform_settings.h"
#include "game/services/ads/user_consent.h"

namespace ZeoMobileAds {

// Called with true when the video was watched to its end.
using CompleteMethod = std::function<void(bool)>;
// The same, with the network's name.
using CompleteMethodWithAdvertiser = std::function<void(bool, std::string)>;

class ICustomAds {
public:
    virtual ~ICustomAds() = default;

    virtual void InitializeAds(UserConsent consent, UserConsent ccpaConsent,
                               const std::vector<PlatformSettings>& platformSettings) = 0;
    // A video is loaded and the network says it can be shown.
    virtual bool IsRewardVideoAvailable() = 0;
    virtual void ShowRewardVideo(CompleteMethod completeMethod) = 0;
    virtual void ShowRewardVideo(CompleteMethodWithAdvertiser completeMethod) = 0;
    virtual void UpdateConsent(UserConsent consent, UserConsent ccpaConsent) = 0;
    // The adapter's class name, for the service's log lines.
    virtual std::string AdapterName() const = 0;
};

}  // namespace ZeoMobileAds
