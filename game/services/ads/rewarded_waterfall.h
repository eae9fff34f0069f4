#pragma once
// The load bookkeeping an adapter keeps for rewarded videos: the list of unit ids it
// walks when a load fails (the waterfall), and the retries with growing delays once
// the list is used up.
//
// After a failure on the last unit the index goes back to 0 and, while the retry count
// n is below `maxRetryCount`, n grows by 1 and the next load waits
// `waitAdditionRetryLoadAd` + scale * 2^min(6, n) seconds.
#include <string>
#include <vector>

namespace ZeoMobileAds {

class RewardedWaterfall {
public:
    enum class Next { NextUnit, Retry, GiveUp };
    struct Step {
        Next next = Next::GiveUp;
        float delay = 0;  // seconds, for Retry
    };

    std::vector<std::string> unitIds;
    int rewardVideoAdUnitIndex = 0;
    int retryCount = 0;
    int maxRetryCount = 10;
    float waitAdditionRetryLoadAd = 0;

    // The unit at the current index; empty when the list is empty.
    std::string CurrentUnitId() const;
    void OnLoadSucceeded(bool keepUnitIndex);
    // `scale` is the ladder's first step divided by 2 (1 gives 2, 4, 8, ...).
    Step OnLoadFailed(float scale);
    bool GaveUp() const { return retryCount >= maxRetryCount; }
};

}  // namespace ZeoMobileAds
