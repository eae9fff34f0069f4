#pragma once
// How one simulated ad network behaves (an entry of "SimAdSdkSettingsData").
#include <cstdint>
#include <string>

namespace ZeoMobileAds::Sim {

struct SimNetworkSettings {
    int advertiser = 0;
    float initializeDelay = 0;  // seconds of real time
    float loadDelay = 2;        // seconds of real time from request to result
    float fillRate = 1;         // chance that a load fills, 0..1
    int errorCode = 3;          // code of a load that does not fill
    std::string errorMessage = "No fill.";
    // A load that comes due while the device has no network fails with this code, as a
    // real network's does ("There was an error loading data from the network").
    int offlineErrorCode = 2;
    float videoLength = 15;          // seconds of countdown before the reward
    bool backgroundNotices = false;  // opened, reward and closed from an SDK thread
    std::string adSource = "SimulatedSource";
    int64_t paidMicros = 10000;
    std::string currency = "USD";
    std::string precision = "estimated";
};

}  // namespace ZeoMobileAds::Sim
