#include "game/tutorial/tutorial_task.h"

#include "game/services/game_services.h"

namespace Tutorial {

void TutorialTask::Complete() {
    // A copy: the callback may start the next step, which may replace callbacks.
    if (auto done = OnComplete) done(this);
}

void TutorialTask::RemapReferences(const engine::CloneMap& map) { map.Remap(hand); }

void TutorialTask::SendProgress(const std::string& name) {
    const Puzzle::GameServices& services = Puzzle::GameServices::Current();
    services.Funnel(name);
    services.Event(name);
}

}  // namespace Tutorial
