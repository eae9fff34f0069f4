#pragma once
// A one-shot delayed call carried by a scene object named "CallAfterDelay": it waits
// `delay` seconds of game time (at least until the next frame), runs the action and
// removes itself. The object is kept across scene loads, so a call scheduled just
// before a load that replaces the scene still runs.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Controllers {

class CallAfterDelay final : public engine::ComponentOf<CallAfterDelay> {
public:
    static CallAfterDelay* Create(float delay, std::function<void()> action);

    float delay = 0;
    std::function<void()> action;

private:
    engine::Routine Run();
};

}  // namespace Controllers
