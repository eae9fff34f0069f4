/*
 * Teaches merging by pointing the hand and a looping arrow from one level-0 Melee unit to another.
 * Process scans the grid once, for the pair and for the highest unit serial, then starts the base
 * class's wait; Counts later compares the placed unit with that serial to tell a newly merged unit
 * from one that was already there.
 */
#include "game/tutorial/tasks/tutorial_merge_unit.h"

#include <algorithm>

#include "engine/tween/tweens.h"
#include "game/battlefield/place_box.h"
#include "game/battlefield/unit.h"

namespace Tutorial::Tasks {

void TutorialMergeUnit::Process() {
    Puzzle::Field* grid = field.get();
    // Found afresh each time: a step run again does not count old cells twice.
    _merge.clear();
    _startSerial = 0;
    if (grid) {
        for (const engine::Ref<Puzzle::PlaceBox>& ref : grid->placeableBoxes) {
            const Puzzle::PlaceBox* cell = ref.get();
            const Puzzle::Unit* unit = cell ? cell->currentUnit.get() : nullptr;
            if (!unit) continue;
            // Taken over every unit, not just the Melee ones. With serials 40, 57 and 52 the mark
            // is 57: a level-1 unit with serial 58 counts, while moving an old level-1 unit with
            // serial 52 does not.
            _startSerial = std::max(_startSerial, unit->gameObject()->serial());
            if (unit->race == Puzzle::Entity::Race::Melee && unit->level == 0) _merge.push_back(cell->index);
        }
    }
    Puzzle::PlaceBox* a = _merge.size() >= 2 ? grid->GetPlaceableBox(_merge[0]) : nullptr;
    Puzzle::PlaceBox* b = _merge.size() >= 2 ? grid->GetPlaceableBox(_merge[1]) : nullptr;
    if (!a || !b) {
        Complete();
        return;
    }
    b->Highlight();
    if (engine::GameObject* marker = arrow.get()) {
        engine::Transform& t = marker->transform();
        // A step run again would otherwise leave the earlier endless tween moving the same arrow.
        engine::Tweens::Kill(&t);
        t.SetPosition(a->transform().position() + arrowOffset);
        t.LookAt(b->transform());
        engine::Tweens::Move(t, b->transform().position() + arrowOffset, arrowMovingDuration)
            .SetEase(engine::Ease::OutSine)
            .SetLoops(-1, engine::LoopType::Restart);
    }
    AwaitPlacement(*grid, a, b, PROGRESS, STEP);
}

bool TutorialMergeUnit::Counts(const Puzzle::PlaceBox& cell) const {
    const Puzzle::Unit* unit = cell.currentUnit.get();
    return unit && unit->level > 0 && unit->gameObject()->serial() > _startSerial;
}

void TutorialMergeUnit::RemapReferences(const engine::CloneMap& map) {
    TutorialCellStep::RemapReferences(map);
    map.Remap(arrow);
}

}  // namespace Tutorial::Tasks
