#pragma once
// Base of the steps taught on the grid's cells (drag-to-place, merge): the hand draws
// the drag from one cell to another (when a main camera exists) and the step waits for
// a unit to be placed on any cell of `field` other than the first (a move, a swap, a
// merge, or a purchase landing there; dropping the unit back does not count). The first
// such placement sends the step's progress event, logs the step's name, takes the
// step's handlers off every cell, unhighlights every cell and completes.
//
// The handlers replace whatever OnUnitPlace the cells had.
#include "game/battlefield/field.h"
#include "game/battlefield/place_box.h"
#include "game/tutorial/tutorial_task.h"

namespace Tutorial::Tasks {

class TutorialCellStep : public TutorialTask {
public:
    engine::Ref<Puzzle::Field> field;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    TutorialCellStep() = default;
    TutorialCellStep(const TutorialCellStep&) = default;

    // Shows the drag from `from` to `to` and starts waiting; `progress` and `step` are
    // sent and logged when the placement comes.
    void AwaitPlacement(Puzzle::Field& grid, Puzzle::PlaceBox* from, const Puzzle::PlaceBox* to, const char* progress,
                        const char* step);

private:
    void OnPlaced();

    const char* _progress = "";
    const char* _step = "";
    bool _waiting = false;
};

}  // namespace Tutorial::Tasks
