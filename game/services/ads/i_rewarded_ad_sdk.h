#pragma once
// What an adapter asks of its ad network's SDK for rewarded videos. The SDK is an
// outside service; this build ships a simulated one (sim/sim_rewarded_sdk.h).
//
// Notices may arrive on another thread (see NoticesOnBackgroundThread); an adapter
// hands such notices over to the main thread before it acts on them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZeoMobileAds {

struct SdkError {
    int code = 0;
    std::string domain;
    std::string message;
    std::string response;
};

struct SdkRequestConfiguration {
    std::string maxAdContentRating;         // "G" for child-directed apps, "" when not set
    int tagForChildDirectedTreatment = -1;  // -1 not set, 1 true
    int tagForUnderAgeOfConsent = -1;
    std::vector<std::string> testDeviceIds;
};

struct RewardedAdListener {
    std::function<void(const std::string& adSource)> onLoaded;
    std::function<void(const SdkError& error)> onFailedToLoad;
    std::function<void()> onOpened;
    std::function<void(const SdkError& error)> onFailedToShow;
    std::function<void()> onClicked;
    std::function<void(const std::string& rewardType, double amount)> onRewardEarned;
    std::function<void()> onClosed;
    std::function<void(int64_t micros, const std::string& currency, const std::string& precision)> onPaid;
};

class IRewardedAdSdk {
public:
    using Extras = std::map<std::string, std::string>;

    virtual ~IRewardedAdSdk() = default;

    virtual void SetRequestConfiguration(const SdkRequestConfiguration& configuration) = 0;
    // `onComplete` runs on the main thread once the SDK is ready.
    virtual void Initialize(const std::string& appKey, std::function<void()> onComplete) = 0;
    virtual void SetListener(RewardedAdListener listener) = 0;
    virtual void LoadRewarded(const std::string& unitId, const Extras& extras) = 0;
    virtual bool HasLoadedAd() const = 0;
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void DestroyLoadedAd() = 0;
    // The notices opened, reward earned and closed come from a thread of the SDK.
    virtual bool NoticesOnBackgroundThread() const = 0;
};

// The SDK this build uses for a network id.
std::unique_ptr<IRewardedAdSdk> MakeRewardedAdSdk(int advertiser);

}  // namespace ZeoMobileAds
