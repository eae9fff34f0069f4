#pragma once
// The drag step: the hand draws the drag from `from` to `target` on the screen (when a
// main camera exists) and the step waits for a unit to be placed on any cell of `field`
// other than `from` (a move, a swap, a merge, or a purchase landing there; dropping the
// unit back on `from` does not count). The first such placement sends
// "tutorial_1_tutorial_progress_2", logs "tutorial_1_step_2", takes the step's handlers
// off every cell, unhighlights every cell and completes.
//
// The handlers replace whatever OnUnitPlace the cells had.
#include "game/battlefield/field.h"
#include "game/battlefield/place_box.h"
#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialDragToPlaceBox final : public engine::ComponentOf<TutorialDragToPlaceBox, TutorialTask> {
public:
    static constexpr const char* PROGRESS = "tutorial_1_tutorial_progress_2";
    static constexpr const char* STEP = "tutorial_1_step_2";

    engine::Ref<Puzzle::PlaceBox> from;
    engine::Ref<Puzzle::PlaceBox> target;
    engine::Ref<Puzzle::Field> field;

    void Process() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnPlaced();
    bool _waiting = false;
};

}  // namespace Tutorial::Tasks
