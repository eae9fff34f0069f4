/*
 * Stores rewarded unit ids by network id in a service of the current engine, so engines do not
 * share them.
 */
#include "game/services/ads/custom_ads_unit.h"

#include <map>

#include "engine/core/engine.h"

namespace ZeoMobileAds {
namespace {

struct Units final : engine::EngineService {
    std::map<int, std::string> rewarded;
};

Units& State() { return engine::Engine::Current().Service<Units>(); }

}  // namespace

std::string CustomAdsUnit::RewardVideoId(int advertiser) {
    // Looked up with find, so asking for an unregistered network adds no entry.
    const auto& m = State().rewarded;
    const auto it = m.find(advertiser);
    return it == m.end() ? std::string() : it->second;
}

void CustomAdsUnit::SetRewardVideoId(int advertiser, std::string_view id) {
    State().rewarded[advertiser] = std::string(id);
}

}  // namespace ZeoMobileAds
