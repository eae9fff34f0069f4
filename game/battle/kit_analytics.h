#pragma once
// The service kit's analytics as the battle screens reach them: only once the kit has
// been started (by the main controller's start-up). A level scene opened on its own runs
// without the kit, and nothing here may create the kit object as a side effect.
#include "game/services/analytics/event_level_play.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/startup/zeo_mod.h"

namespace Puzzle {

inline Zeo::MOD::ZeoAnalytics* KitAnalytics() {
    return Zeo::MOD::ZeoMOD::initialized() ? &Zeo::MOD::ZeoMOD::Analytics() : nullptr;
}

inline Zeo::MOD::EventLevelPlay* KitLevelPlay() {
    return Zeo::MOD::ZeoMOD::initialized() ? &Zeo::MOD::ZeoMOD::EventLevelPlay() : nullptr;
}

}  // namespace Puzzle
