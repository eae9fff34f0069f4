/*
 * Sends analytics calls through two replaceable functions held by a service of the running engine.
 * The default functions test for the kit at each call rather than at construction, so they begin
 * to report once it has started. Events logged before that are dropped, not queued.
 */
#include "game/rewards/offer_events.h"

#include "game/services/analytics/zeo_analytics.h"
#include "game/services/startup/zeo_mod.h"

namespace Puzzle {

OfferEvents::OfferEvents() {
    LogEvent = [](std::string_view name, const Zeo::MOD::ParamTable& params) {
        if (!Zeo::MOD::ZeoMOD::initialized()) return;
        if (params.empty())
            Zeo::MOD::ZeoMOD::Analytics().LogEvent(name);
        else
            Zeo::MOD::ZeoMOD::Analytics().LogEvent(name, params);
    };
    AdVideoRewarded = [](std::string_view position, std::string_view rewardType) {
        if (Zeo::MOD::ZeoMOD::initialized()) Zeo::MOD::ZeoMOD::Analytics().AdVideoRewarded(position, rewardType);
    };
}

OfferEvents& OfferEvents::Current() { return engine::Engine::Current().Service<OfferEvents>(); }

void OfferEvents::Log(std::string_view name, const Zeo::MOD::ParamTable& params) {
    // Tested first because calling an empty std::function throws.
    if (auto& log = Current().LogEvent) log(name, params);
}

void OfferEvents::Rewarded(std::string_view position, std::string_view rewardType) {
    if (auto& rewarded = Current().AdVideoRewarded) rewarded(position, rewardType);
}

}  // namespace Puzzle
