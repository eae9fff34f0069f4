#pragma once
// Deactivates every object of `disableObjects`; completes at once.
#include <vector>

#include "engine/core/game_object.h"
#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialDisableTask final : public engine::ComponentOf<TutorialDisableTask, TutorialTask> {
public:
    std::vector<engine::Ref<engine::GameObject>> disableObjects;

    void Process() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Tutorial::Tasks
