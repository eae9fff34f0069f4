#pragma once
// The script runner's `drag FROM TO`: drags the unit on cell FROM of the scene's grid to
// cell TO, or into the delete zone at the bottom of the screen (`to` none), through the
// real touch path. The cells' screen points come from the main camera. The finger
// presses where the unit can be seen: a big unit in the row in front of the camera can
// cover the middle of a smaller one behind it, and a player then takes the unit by its
// visible top or side, so the press goes to the first point of the unit's outline that
// the grid's pick ray reaches with no other unit and no UI element in the way. The
// pointer is then moved over a few frames, held on the target and released, one frame
// each step.
//
// Returns an error text, or empty when the drag was made (what the drop did is the
// grid's business: a refused delete is still a drag that was made).
#include <functional>
#include <optional>
#include <string>

namespace Puzzle {

// Frames of a drag: the pointer moves over `moveFrames`, rests `holdFrames` on the
// target, then lifts. The script runner's pace is a person's; the auto-player's is a
// quick finger (the grid picks its target from the last position).
struct DragPace {
    int moveFrames = 6;
    int holdFrames = 3;
};

// `stepFrame` runs one frame (default: a headless frame of 1/60 s).
std::string ScriptDrag(int from, std::optional<int> to, const std::function<void()>& stepFrame = {},
                       DragPace pace = {});

}  // namespace Puzzle
