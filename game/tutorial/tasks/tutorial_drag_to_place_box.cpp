/*
 * Supplies the cells and texts of one drag lesson and leaves the waiting to AwaitPlacement.
 */
#include "game/tutorial/tasks/tutorial_drag_to_place_box.h"

#include <string>

#include "engine/core/log.h"

namespace Tutorial::Tasks {

void TutorialDragToPlaceBox::Process() {
    Puzzle::Field* grid = field.get();
    // Without a grid no placement could ever arrive, and the step would wait forever.
    if (!grid) {
        engine::Debug::LogWarning(std::string(STEP) + ": no grid; step skipped");
        Complete();
        return;
    }
    AwaitPlacement(*grid, from.get(), target.get(), PROGRESS, STEP);
}

void TutorialDragToPlaceBox::RemapReferences(const engine::CloneMap& map) {
    TutorialCellStep::RemapReferences(map);
    map.Remap(from);
    map.Remap(target);
}

}  // namespace Tutorial::Tasks
