#pragma once
#include "engine/ai/decorator.h"

namespace engine::ai {

/// @brief Runs its child `count` times, or forever with `repeatForever`, one run per
/// tick (a child that finishes at once runs again on the next tick, so an endless loop
/// never stalls a frame). Returns Success when the last run finished, whatever its
/// outcome; Failure when a run fails and `endOnFailure` is set; Running otherwise.
/// `count` 0 or below (and not forever): Success at once without running the child.
class Repeater : public Decorator {
public:
    int count = 1;
    bool repeatForever = false;
    bool endOnFailure = false;

    // Runs finished since this repeater started.
    int runsCompleted() const { return runs_; }

protected:
    void OnStart() override { runs_ = 0; }
    TaskStatus OnUpdate() override;

private:
    int runs_ = 0;
};

}  // namespace engine::ai
