#pragma once
// The running engine's simulated ad networks: steps each SDK once a frame (in the
// frame's last step, after the game's code) and finds an SDK by network id for tests
// and tools.
#include <vector>

#include "engine/core/engine.h"

namespace ZeoMobileAds::Sim {

class SimRewardedSdk;

class SimAdNetworks final : public engine::EngineService {
public:
    SimAdNetworks();
    ~SimAdNetworks() override;

    static SimAdNetworks& Current();
    // The SDK of a network id, or none.
    static SimRewardedSdk* Find(int advertiser);
    // Waits for every SDK's thread notices (tests step frames with this in between).
    static bool AwaitBackgroundNotices();

    // The headless simulator's frames: what an SDK hands its own thread runs at the end
    // of its step on the frame's thread instead. That is the order and the frame the
    // awaited thread gives too, without waiting on a thread that a busy machine
    // schedules late.
    void RunThreadNoticesInStep(bool inStep) { threadNoticesInStep_ = inStep; }

    void Register(int advertiser, SimRewardedSdk* sdk);
    void Unregister(SimRewardedSdk* sdk);

private:
    void Step();

    struct Entry {
        int advertiser;
        SimRewardedSdk* sdk;
    };
    std::vector<Entry> sdks_;
    std::vector<Entry> stepping_;  // the copy Step walks, kept to reuse its buffer
    engine::Engine* engine_ = nullptr;
    int hook_ = 0;
    bool threadNoticesInStep_ = false;
};

}  // namespace ZeoMobileAds::Sim
