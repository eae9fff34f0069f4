/*
 * Turns each load result into the adapter's next move by updating the unit index and retry count;
 * loading and waiting are left to the caller.
 */
#include "game/services/ads/rewarded_waterfall.h"

#include <algorithm>
#include <cmath>

namespace ZeoMobileAds {

std::string RewardedWaterfall::CurrentUnitId() const {
    if (rewardVideoAdUnitIndex < 0 || rewardVideoAdUnitIndex >= static_cast<int>(unitIds.size())) return {};
    return unitIds[static_cast<size_t>(rewardVideoAdUnitIndex)];
}

void RewardedWaterfall::OnLoadSucceeded(bool keepUnitIndex) {
    if (!keepUnitIndex) rewardVideoAdUnitIndex = 0;
    retryCount = 0;
}

RewardedWaterfall::Step RewardedWaterfall::OnLoadFailed(float scale) {
    // The cast keeps an empty list at 0 < -1, which is false, so it goes straight to the retries.
    if (rewardVideoAdUnitIndex < static_cast<int>(unitIds.size()) - 1) {
        ++rewardVideoAdUnitIndex;
        return {Next::NextUnit, 0};
    }
    rewardVideoAdUnitIndex = 0;
    if (retryCount >= maxRetryCount) return {Next::GiveUp, 0};
    ++retryCount;
    // With scale 20 and no base wait, retry 1 gives 40 s and retry 6 and later 1280 s.
    const float delay = waitAdditionRetryLoadAd + scale * std::pow(2.0f, static_cast<float>(std::min(6, retryCount)));
    return {Next::Retry, delay};
}

}  // namespace ZeoMobileAds
