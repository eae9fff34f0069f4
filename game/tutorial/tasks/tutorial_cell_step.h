#pragma once
// Base of the steps taught on the grid's cells (drag-to-place, merge): the hand draws
// the drag from one cell to another (when a main camera exists) and the step watches
// every placement on the cells of `field`. A placement the step counts (Counts: by
// default one on any cell but the first) sends the step's progress event, logs the
// step's name, takes the step's handlers off every cell, unhighlights every cell and
// completes; any other placement asks the step to aim again (Reaim: by default nothing
// changes).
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
    // Draws the drag from `from` to `to` again (a step that aimed anew).
    void ShowDrag(const Puzzle::PlaceBox* from, const Puzzle::PlaceBox* to);

    // Whether this placement on `cell` is what the step teaches.
    virtual bool Counts(const Puzzle::PlaceBox& cell) const { return &cell != _from.get(); }
    // After a placement that did not count.
    virtual void Reaim() {}

private:
    void OnPlaced(Puzzle::PlaceBox* cell);

    engine::Ref<Puzzle::PlaceBox> _from;

    const char* _progress = "";
    const char* _step = "";
    bool _waiting = false;
};

}  // namespace Tutorial::Tasks
