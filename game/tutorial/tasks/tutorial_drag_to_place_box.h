#pragma once
// The drag step: the hand draws the drag from `from` to `target`, and the step waits
// for the unit standing on `from` to be dragged to another cell of `field` (moved or
// swapped; see TutorialCellStep). Another unit landing somewhere (a purchase) does not
// count; when that unit is gone (merged into another), `aim`, when set, points the step
// at a unit again and the hand follows. It sends "tutorial_1_tutorial_progress_2" and
// logs "tutorial_1_step_2".
#include <functional>

#include "game/battlefield/place_box.h"
#include "game/battlefield/unit.h"
#include "game/tutorial/tasks/tutorial_cell_step.h"

namespace Tutorial::Tasks {

class TutorialDragToPlaceBox final : public engine::ComponentOf<TutorialDragToPlaceBox, TutorialCellStep> {
public:
    static constexpr const char* PROGRESS = "tutorial_1_tutorial_progress_2";
    static constexpr const char* STEP = "tutorial_1_step_2";

    engine::Ref<Puzzle::PlaceBox> from;
    engine::Ref<Puzzle::PlaceBox> target;
    // Set in the scene: chooses `from` and `target` (run when the step starts and when
    // the unit it teaches is gone).
    std::function<void(TutorialDragToPlaceBox&)> aim;

    void Process() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    bool Counts(const Puzzle::PlaceBox& cell) const override;
    void Reaim() override;

private:
    // The taught unit still stands on a cell of the grid (not merged away).
    bool Standing() const;

    engine::Ref<Puzzle::Unit> _taught;  // the unit on `from` when the step aimed
    bool _following = false;            // there was one
};

}  // namespace Tutorial::Tasks
