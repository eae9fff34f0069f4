#pragma once
// Invokes the scene callbacks of `action`, in order; completes at once.
#include <functional>
#include <vector>

#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialRunSceneAction final : public engine::ComponentOf<TutorialRunSceneAction, TutorialTask> {
public:
    std::vector<std::function<void()>> action;

    void Process() override;
};

}  // namespace Tutorial::Tasks
