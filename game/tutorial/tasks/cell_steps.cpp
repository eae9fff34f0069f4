/*
 * Helpers for steps that work on grid cells: ListenToCells hooks the placement callbacks, and
 * ReleaseCells clears them on the whole field, whoever set them.
 */
#include "game/tutorial/tasks/cell_steps.h"

#include "engine/render/camera.h"

namespace Tutorial::Tasks::CellSteps {

std::vector<engine::Vector3> ScreenPoints(const std::vector<const Puzzle::PlaceBox*>& cells) {
    std::vector<engine::Vector3> points;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return points;
    for (const Puzzle::PlaceBox* cell : cells) {
        // Null cells are skipped, so the result can be shorter than the input; compare sizes
        // before pairing points with cells.
        if (!cell) continue;
        engine::Vector3 p = camera->WorldToScreenPoint(cell->transform().position());
        p.z = 0;
        points.push_back(p);
    }
    return points;
}

void ListenToCells(Puzzle::Field& field, const Puzzle::PlaceBox* except,
                   const std::function<void(Puzzle::PlaceBox*)>& handler) {
    for (const engine::Ref<Puzzle::PlaceBox>& ref : field.placeableBoxes)
        if (Puzzle::PlaceBox* cell = ref.get(); cell && cell != except) cell->OnUnitPlace = handler;
}

void ReleaseCells(Puzzle::Field& field) {
    for (const engine::Ref<Puzzle::PlaceBox>& ref : field.placeableBoxes) {
        if (Puzzle::PlaceBox* cell = ref.get()) {
            // When called from inside such a handler, this destroys it, so the handler must not
            // touch its captures afterwards.
            cell->OnUnitPlace = nullptr;
            cell->UnHighlight();
        }
    }
}

}  // namespace Tutorial::Tasks::CellSteps
