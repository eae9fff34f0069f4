/*
 * Puts a transform at its start, turns it and leaves the rest to a tween, so Process returns while
 * the object is still on its way. The step completes from the tween's end callback or inside
 * Process itself.
 */
#include "game/tutorial/tasks/tutorial_move_object.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"

namespace Tutorial::Tasks {

void TutorialMoveObject::Process() {
    engine::Transform* moved = target.get();
    const engine::Transform* start = from.get();
    const engine::Transform* end = to.get();
    if (!moved || !start || !end) {
        engine::Debug::LogWarning("TutorialMoveObject: target, from or to is missing; step skipped");
        Complete();
        return;
    }
    // A tween still running on this transform would overwrite the position set next.
    engine::Tweens::Kill(moved);
    moved->SetPosition(start->position() + offset);
    moved->LookAt(*end);
    engine::Tween move = engine::Tweens::Move(*moved, end->position() + offset, duration).SetEase(easing);
    if (isLoop) move.SetLoops(-1, engine::LoopType::Restart);
    if (!callbackWhenFinish) {
        Complete();
        return;
    }
    // The tween may end after this step is gone, hence the checked Ref.
    const engine::Ref<TutorialMoveObject> self(this);
    move.OnComplete([self] {
        if (TutorialMoveObject* task = self.get()) task->Complete();
    });
}

void TutorialMoveObject::RemapReferences(const engine::CloneMap& map) {
    TutorialTask::RemapReferences(map);
    map.Remap(target);
    map.Remap(from);
    map.Remap(to);
}

}  // namespace Tutorial::Tasks
