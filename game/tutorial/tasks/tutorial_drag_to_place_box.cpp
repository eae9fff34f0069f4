/*
 * Teaches the player to drag one particular unit off its cell. Process lets `aim` choose the
 * cells, remembers the unit on `from` and hands the waiting to the base class, which calls back
 * into Counts for a placement and into Reaim when it did not count.
 */
#include "game/tutorial/tasks/tutorial_drag_to_place_box.h"

#include <string>

#include "engine/core/log.h"

namespace Tutorial::Tasks {

void TutorialDragToPlaceBox::Process() {
    Puzzle::Field* grid = field.get();
    if (!grid) {
        engine::Debug::LogWarning(std::string(STEP) + ": no grid; step skipped");
        Complete();
        return;
    }
    if (aim) aim(*this);
    _taught = from ? from->currentUnit : engine::Ref<Puzzle::Unit>();
    // Kept apart from _taught, which can turn empty later: Counts must then reject placements
    // instead of falling back to the looser base rule.
    _following = static_cast<bool>(_taught);
    AwaitPlacement(*grid, from.get(), target.get(), PROGRESS, STEP);
}

bool TutorialDragToPlaceBox::Counts(const Puzzle::PlaceBox& cell) const {
    // Without a unit to follow, any placement off `from` counts.
    if (!_following) return TutorialCellStep::Counts(cell);
    return _taught && cell.currentUnit.get() == _taught.get() && &cell != from.get();
}

bool TutorialDragToPlaceBox::Standing() const {
    const Puzzle::Unit* unit = _taught.get();
    const Puzzle::Field* grid = field.get();
    const Puzzle::PlaceBox* cell = unit && grid ? grid->GetPlaceableBox(unit->index) : nullptr;
    return cell && cell->currentUnit.get() == unit;
}

void TutorialDragToPlaceBox::Reaim() {
    // Still on the grid: the unit to drag has not changed.
    if (Standing() || !aim) return;
    aim(*this);
    // If there is still no unit here, Standing stays false and the next uncounted placement aims
    // again.
    _taught = from ? from->currentUnit : engine::Ref<Puzzle::Unit>();
    ShowDrag(from.get(), target.get());
}

void TutorialDragToPlaceBox::RemapReferences(const engine::CloneMap& map) {
    TutorialCellStep::RemapReferences(map);
    map.Remap(from);
    map.Remap(target);
}

}  // namespace Tutorial::Tasks
