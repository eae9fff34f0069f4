#pragma once
// Scripted behaviour of a simulated ad network, for tests and designer runs. Queued
// load outcomes are used one per load request before the settings' fill rate applies.
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "game/services/ads/i_rewarded_ad_sdk.h"

namespace ZeoMobileAds::Sim {

struct SimLoadOutcome {
    bool fill = true;
    int errorCode = 3;
    std::optional<float> delay;  // seconds; the settings' load delay when none
};

struct SimScript {
    std::deque<SimLoadOutcome> loads;
    // The next Show fails with this error.
    std::optional<SdkError> nextShowFailure;
    // The viewer closes the video the moment its countdown ends (reward and close are
    // then reported in the same step, reward first, as networks do).
    bool closeWhenFinished = false;
};

// One load request as the network received it.
struct SimLoadRequest {
    std::string unitId;
    std::map<std::string, std::string> extras;
    double realtime = 0;  // seconds since start-up
};

}  // namespace ZeoMobileAds::Sim
