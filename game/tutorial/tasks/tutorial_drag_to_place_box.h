#pragma once
// The drag step: the hand draws the drag from `from` to `target`, and the step waits for
// a unit placed on any cell of `field` other than `from` (see TutorialCellStep). It
// sends "tutorial_1_tutorial_progress_2" and logs "tutorial_1_step_2".
#include "game/battlefield/place_box.h"
#include "game/tutorial/tasks/tutorial_cell_step.h"

namespace Tutorial::Tasks {

class TutorialDragToPlaceBox final : public engine::ComponentOf<TutorialDragToPlaceBox, TutorialCellStep> {
public:
    static constexpr const char* PROGRESS = "tutorial_1_tutorial_progress_2";
    static constexpr const char* STEP = "tutorial_1_step_2";

    engine::Ref<Puzzle::PlaceBox> from;
    engine::Ref<Puzzle::PlaceBox> target;

    void Process() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Tutorial::Tasks
