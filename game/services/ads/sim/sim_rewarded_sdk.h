#pragma once
// The simulated ad network SDK. It behaves as its settings say ("SimAdSdkSettingsData",
// or a script): a load answers after `loadDelay` seconds of real time, filled with
// probability `fillRate`, else failed with `errorCode` (with `offlineErrorCode` when the
// device has no network at that moment, whatever the script says); Show puts up a full-screen
// "video" (SimVideoOverlay) that counts `videoLength` seconds down, earns the reward
// only when the countdown ends, and closes when the viewer presses its close button.
// Every ad plays once.
//
// The SDK steps once a frame, after the game's code (SimAdNetworks owns the frame
// hook), and delivers its notices then: loads, failures, clicks and revenue on the main
// thread; opened, reward earned and closed on its own thread when `backgroundNotices`
// is set, all of one step together.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/services/ads/i_rewarded_ad_sdk.h"
#include "game/services/ads/sim/sim_network_settings.h"
#include "game/services/ads/sim/sim_notice_worker.h"
#include "game/services/ads/sim/sim_script.h"

namespace ZeoMobileAds::Sim {

class SimVideoOverlay;

class SimRewardedSdk final : public IRewardedAdSdk {
public:
    explicit SimRewardedSdk(SimNetworkSettings settings);
    ~SimRewardedSdk() override;
    SimRewardedSdk(const SimRewardedSdk&) = delete;
    SimRewardedSdk& operator=(const SimRewardedSdk&) = delete;

    // --- IRewardedAdSdk
    void SetRequestConfiguration(const SdkRequestConfiguration& configuration) override;
    void Initialize(const std::string& appKey, std::function<void()> onComplete) override;
    void SetListener(RewardedAdListener listener) override;
    void LoadRewarded(const std::string& unitId, const Extras& extras) override;
    bool HasLoadedAd() const override { return loaded_; }
    bool CanShowAd() const override { return loaded_ && !showing_; }
    void Show() override;
    void DestroyLoadedAd() override { loaded_ = false; }
    bool NoticesOnBackgroundThread() const override { return settings_.backgroundNotices; }

    // --- The simulation
    SimNetworkSettings& settings() { return settings_; }
    SimScript& script() { return script_; }
    const std::vector<SimLoadRequest>& requests() const { return requests_; }
    const SdkRequestConfiguration& requestConfiguration() const { return configuration_; }
    bool initialized() const { return initialized_; }
    bool showing() const { return showing_; }
    int pendingLoads() const { return static_cast<int>(pending_.size()); }
    float remainingSeconds() const { return remaining_; }
    SimVideoOverlay* overlay() const;
    // The viewer's presses (the overlay's buttons call these).
    void PressClose();
    void PressLearnMore();
    // Waits until the notices handed to the SDK's thread have run (see SimNoticeWorker).
    bool AwaitBackgroundNotices();

    // One step: `dt` seconds of real time. `threadNoticesHere`: the notices meant for
    // the SDK's thread run here, at the end of the step (SimAdNetworks).
    void Step(float dt, bool threadNoticesHere = false);

private:
    struct PendingLoad {
        std::string unitId;
        float timeLeft = 0;
        SimLoadOutcome outcome;
    };
    // Runs on the SDK's thread or here, as the settings say; collected per step.
    void Notice(std::function<void()> fn);
    void FailShow(SdkError error);
    void StepShow(float dt);
    void CloseOverlay();

    SimNetworkSettings settings_;
    SimScript script_;
    RewardedAdListener listener_;
    SdkRequestConfiguration configuration_;
    std::string appKey_;
    bool initialized_ = false;
    bool initializing_ = false;
    float initTimeLeft_ = 0;
    std::function<void()> onInitialized_;
    std::vector<PendingLoad> pending_;
    std::vector<SimLoadRequest> requests_;
    std::vector<std::function<void()>> mainNotices_;
    std::vector<std::function<void()>> threadBatch_;
    bool loaded_ = false;
    bool showing_ = false;
    bool opened_ = false;
    bool rewarded_ = false;
    bool closePressed_ = false;
    float remaining_ = 0;
    engine::Ref<SimVideoOverlay> overlay_;
    // Last: joined before the rest goes.
    std::unique_ptr<SimNoticeWorker> worker_;
};

}  // namespace ZeoMobileAds::Sim
