#pragma once
// One step of a tutorial. The owning Tutorial gives every step its hand and its
// OnComplete; Process() starts the step, and the step calls Complete() exactly when it
// is finished (at once, or later from a click, a placement, a timer or a tween).
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "game/tutorial/tutorial_hand.h"

namespace Tutorial {

class TutorialTask : public engine::Component {
public:
    // The pointing hand, given by the owning tutorial (may be none).
    engine::Ref<TutorialHand> hand;
    // Set by the owning tutorial: its next-task step.
    std::function<void(TutorialTask*)> OnComplete;

    // Starts the step.
    virtual void Process() = 0;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    TutorialTask() = default;
    TutorialTask(const TutorialTask&) = default;

    // Reports the step finished to the tutorial (nothing when no one listens).
    void Complete();
    // Sends the funnel checkpoint and the event of the same name, when the service kit
    // runs (a level scene opened on its own has none).
    static void SendProgress(const std::string& name);
};

}  // namespace Tutorial
