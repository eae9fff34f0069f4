#pragma once
// The auto-player's finger on the grid: drags the unit on cell `from` to cell `to`, or
// into the delete zone (`to` none, delete mode on), through the real touch path, as
// the script runner's drag does, but pressing where the unit can be seen. A big unit
// in the row in front of the camera can cover the middle of a smaller one behind it;
// a player then takes the unit by its visible top or side, so the press goes to the
// first point of the unit's outline that the grid's pick ray reaches with no other
// unit and no UI element in the way.
//
// Returns an error text, or empty when the drag was made (what the drop did is the
// grid's business).
#include <functional>
#include <optional>
#include <string>

namespace Puzzle::Sim {

std::string DragUnit(int from, std::optional<int> to, const std::function<void()>& stepFrame);

}  // namespace Puzzle::Sim
