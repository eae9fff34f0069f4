#include "game/tutorial/tasks/tutorial_drag_to_place_box.h"

#include "engine/core/log.h"
#include "game/tutorial/tasks/cell_steps.h"

namespace Tutorial::Tasks {

void TutorialDragToPlaceBox::Process() {
    Puzzle::Field* grid = field.get();
    if (!grid) {
        engine::Debug::LogWarning(std::string(STEP) + ": no grid; step skipped");
        Complete();
        return;
    }
    if (TutorialHand* h = hand.get()) {
        if (const auto points = CellSteps::ScreenPoints({from.get(), target.get()}); points.size() == 2)
            h->ShowTutorial(points);
    }
    _waiting = true;
    const engine::Ref<TutorialDragToPlaceBox> self(this);
    CellSteps::ListenToCells(*grid, from.get(), [self](Puzzle::PlaceBox*) {
        if (TutorialDragToPlaceBox* task = self.get()) task->OnPlaced();
    });
}

void TutorialDragToPlaceBox::OnPlaced() {
    if (!_waiting) return;
    _waiting = false;
    SendProgress(PROGRESS);
    engine::Debug::Log(STEP);
    // Released before the next step starts, which may listen to the cells itself. This
    // also destroys the handler that called us: nothing of it is touched afterwards.
    if (Puzzle::Field* grid = field.get()) CellSteps::ReleaseCells(*grid);
    Complete();
}

void TutorialDragToPlaceBox::RemapReferences(const engine::CloneMap& map) {
    TutorialTask::RemapReferences(map);
    map.Remap(from);
    map.Remap(target);
    map.Remap(field);
}

}  // namespace Tutorial::Tasks
