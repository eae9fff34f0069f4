#pragma once
// The analytics calls of the unit offers and the unit popups, gathered per engine.
// A new engine's entries call the service kit's analytics, only once the kit has been
// started (a level scene opened on its own runs without it, and nothing here may create
// the kit object as a side effect). Tests replace the entries with recorders.
//
//   OfferEvents::Log("offer_unit_click", {{"unit_name", "Melee"}, {"cost", "ads"}});
#include <functional>
#include <string_view>

#include "engine/core/engine.h"
#include "game/common/race.h"
#include "game/services/analytics/analytics_parameter.h"

namespace Puzzle {

class OfferEvents final : public engine::EngineService {
public:
    OfferEvents();

    static OfferEvents& Current();

    // An event with text parameters in order (none: a plain event).
    std::function<void(std::string_view name, const Zeo::MOD::ParamTable& params)> LogEvent;
    std::function<void(std::string_view position, std::string_view rewardType)> AdVideoRewarded;

    // Through the running engine's entries; nothing when an entry is empty.
    static void Log(std::string_view name, const Zeo::MOD::ParamTable& params = {});
    static void Rewarded(std::string_view position, std::string_view rewardType);
};

// The race as the events name it: "Melee", "Ranger" (and "Boss").
inline const char* RaceName(Entity::Race race) {
    switch (race) {
        case Entity::Race::Melee: return "Melee";
        case Entity::Race::Ranger: return "Ranger";
        case Entity::Race::Boss: return "Boss";
    }
    return "Unknown";
}

}  // namespace Puzzle
