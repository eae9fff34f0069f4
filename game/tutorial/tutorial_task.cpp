#include "game/tutorial/tutorial_task.h"

#include "game/battle/kit_analytics.h"

namespace Tutorial {

void TutorialTask::Complete() {
    // A copy: the callback may start the next step, which may replace callbacks.
    if (auto done = OnComplete) done(this);
}

void TutorialTask::RemapReferences(const engine::CloneMap& map) { map.Remap(hand); }

void TutorialTask::SendProgress(const std::string& name) {
    if (Zeo::MOD::ZeoAnalytics* analytics = Puzzle::KitAnalytics()) {
        analytics->FunnelUser(name);
        analytics->LogEvent(name);
    }
}

}  // namespace Tutorial
