/*
 * Declares a tutorial step that holds one component reference, which RemapReferences passes
 * through the clone map when the step is cloned.
 */
#pragma once
// Disables `component`; completes at once.
#include "engine/core/component.h"
#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialDisableComponent final : public engine::ComponentOf<TutorialDisableComponent, TutorialTask> {
public:
    engine::Ref<engine::Component> component;

    void Process() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Tutorial::Tasks
