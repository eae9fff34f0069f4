#pragma once
// The merge step: finds, in cell order, the cells of `field` holding a level-0 Melee
// unit (`_merge`). With fewer than two it completes at once. Otherwise, with a = the
// first and b = the second of them: b is highlighted; `arrow` runs from a + arrowOffset
// to b + arrowOffset (facing b) in arrowMovingDuration s, OutSine, again and again; the
// hand draws the drag from a to b and the step waits for a merge: a unit of level 1 or
// more made after the step started placed on a cell (see TutorialCellStep; a purchase or
// a move does not count). It sends "tutorial_3_tutorial_progress_2" and
// logs "tutorial_3_step_2". The arrow keeps running: the scene hides it with a later step.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/tutorial/tasks/tutorial_cell_step.h"

namespace Tutorial::Tasks {

class TutorialMergeUnit final : public engine::ComponentOf<TutorialMergeUnit, TutorialCellStep> {
public:
    static constexpr const char* PROGRESS = "tutorial_3_tutorial_progress_2";
    static constexpr const char* STEP = "tutorial_3_step_2";

    engine::Ref<engine::GameObject> arrow;
    float arrowMovingDuration = 1.5f;
    engine::Vector3 arrowOffset{0, 0.5f, -0.5f};
    std::vector<int> _merge;

    void Process() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    bool Counts(const Puzzle::PlaceBox& cell) const override;

private:
    uint64_t _startSerial = 0;  // the newest object when the step started
};

}  // namespace Tutorial::Tasks
