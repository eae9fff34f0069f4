#pragma once
// Moves `target` from `from` + offset to `to` + offset (facing `to`) in `duration`
// seconds with `easing`; with `isLoop` the move starts over forever. With
// `callbackWhenFinish` the step completes when the move ends (a looping move never
// does), otherwise at once.
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/easing.h"
#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialMoveObject final : public engine::ComponentOf<TutorialMoveObject, TutorialTask> {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> from;
    engine::Ref<engine::Transform> to;
    engine::Vector3 offset{0, 0, 0};
    float duration = 1;
    engine::Ease easing = engine::Ease::Linear;
    bool isLoop = false;
    bool callbackWhenFinish = true;

    void Process() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Tutorial::Tasks
