#pragma once
// What the cell steps share: screen points of cells for the hand, and the placement
// handlers they put on the grid's cells and take off again.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "game/battlefield/field.h"
#include "game/battlefield/place_box.h"

namespace Tutorial::Tasks::CellSteps {

// The cells' screen points (z flattened for the overlay), or empty without a main camera.
std::vector<engine::Vector3> ScreenPoints(const std::vector<const Puzzle::PlaceBox*>& cells);

// Sets `handler` as OnUnitPlace of every cell of the field except `except`.
void ListenToCells(Puzzle::Field& field, const Puzzle::PlaceBox* except, const std::function<void(Puzzle::PlaceBox*)>& handler);

// Clears OnUnitPlace and unhighlights, on every cell.
void ReleaseCells(Puzzle::Field& field);

}  // namespace Tutorial::Tasks::CellSteps
