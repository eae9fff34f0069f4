#pragma once
// The script runner's `drag FROM TO`: drags the unit on cell FROM of the scene's grid to
// cell TO, or into the delete zone at the bottom of the screen (`to` none), through the
// real touch path. The cells' screen points come from the main camera; the pointer is
// pressed on the unit, moved over a few frames, held on the target and released, one
// frame each step (about a dozen frames in all).
//
// Returns an error text, or empty when the drag was made (what the drop did is the
// grid's business: a refused delete is still a drag that was made).
#include <functional>
#include <optional>
#include <string>

namespace Puzzle {

// `stepFrame` runs one frame (default: a headless frame of 1/60 s).
std::string ScriptDrag(int from, std::optional<int> to, const std::function<void()>& stepFrame = {});

}  // namespace Puzzle
