#pragma once
// Activates every object of `enableObjects`; completes at once.
#include <vector>

#include "engine/core/game_object.h"
#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialEnableTask final : public engine::ComponentOf<TutorialEnableTask, TutorialTask> {
public:
    std::vector<engine::Ref<engine::GameObject>> enableObjects;

    void Process() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Tutorial::Tasks
