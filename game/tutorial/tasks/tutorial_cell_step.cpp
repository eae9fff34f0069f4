/*
 * Carries a drag lesson from the hand's animation to completion. AwaitPlacement shows the drag,
 * starts the wait and puts the same handler on the grid's cells. A placement comes back through
 * OnPlaced, which asks the virtual Counts and then either calls Reaim and keeps waiting, or
 * finishes the step. Handlers go on through the `grid` argument but come off through `field`, so
 * both must name the same grid.
 */
#include "game/tutorial/tasks/tutorial_cell_step.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace Tutorial::Tasks {

namespace {

// The cells' screen points (z flattened for the overlay), or empty without a main camera.
std::vector<engine::Vector3> ScreenPoints(const std::vector<const Puzzle::PlaceBox*>& cells) {
    std::vector<engine::Vector3> points;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return points;
    for (const Puzzle::PlaceBox* cell : cells) {
        if (!cell) continue;
        engine::Vector3 p = camera->WorldToScreenPoint(cell->transform().position());
        p.z = 0;
        points.push_back(p);
    }
    return points;
}

void ReleaseCells(Puzzle::Field& field) {
    for (const engine::Ref<Puzzle::PlaceBox>& ref : field.placeableBoxes) {
        if (Puzzle::PlaceBox* cell = ref.get()) {
            cell->OnUnitPlace = nullptr;
            cell->UnHighlight();
        }
    }
}

}  // namespace

void TutorialCellStep::ShowDrag(const Puzzle::PlaceBox* from, const Puzzle::PlaceBox* to) {
    if (TutorialHand* h = hand.get()) {
        // A null cell or a missing camera leaves fewer than two points; the hand then stays as it
        // was, but the step still waits.
        if (const auto points = ScreenPoints({from, to}); points.size() == 2) h->ShowTutorial(points);
    }
}

void TutorialCellStep::AwaitPlacement(Puzzle::Field& grid, Puzzle::PlaceBox* from, const Puzzle::PlaceBox* to,
                                      const char* progress, const char* step) {
    ShowDrag(from, to);
    _from = from;
    _progress = progress;
    _step = step;
    _waiting = true;
    // The handler looks the step up through a Ref on each call, so a cell still holding it does
    // nothing once get() returns null.
    const engine::Ref<TutorialCellStep> self(this);
    const std::function<void(Puzzle::PlaceBox*)> handler = [self](Puzzle::PlaceBox* cell) {
        if (TutorialCellStep* task = self.get()) task->OnPlaced(cell);
    };
    for (const engine::Ref<Puzzle::PlaceBox>& ref : grid.placeableBoxes)
        if (Puzzle::PlaceBox* cell = ref.get()) cell->OnUnitPlace = handler;
}

void TutorialCellStep::OnPlaced(Puzzle::PlaceBox* cell) {
    if (!_waiting || !cell) return;
    if (!Counts(*cell)) {
        Reaim();
        return;
    }
    // Cleared before anything else runs, so a placement raised during the calls below cannot
    // complete the step twice.
    _waiting = false;
    SendProgress(_progress);
    engine::Debug::Log(_step);
    // Released before the next step starts, which may listen to the cells itself. This
    // also destroys the handler that called us: nothing of it is touched afterwards.
    if (Puzzle::Field* grid = field.get()) ReleaseCells(*grid);
    Complete();
}

void TutorialCellStep::RemapReferences(const engine::CloneMap& map) {
    TutorialTask::RemapReferences(map);
    map.Remap(field);
    map.Remap(_from);
}

}  // namespace Tutorial::Tasks
