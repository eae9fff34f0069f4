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
};

}  // namespace ZeoMobileAds::Sim
