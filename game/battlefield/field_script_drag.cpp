#include "game/battlefield/field_script_drag.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/battlefield/field.h"
#include "game/battlefield/unit.h"

namespace Puzzle {

namespace {

constexpr int kMoveFrames = 6;
constexpr int kHoldFrames = 3;
// The delete zone: well below Field::_viewportDeleteThreshold.
constexpr float kDeleteZoneViewportY = 0.08f;

// Where the finger should press to hit the unit: the middle of its collider.
engine::Vector3 PickPoint(const Unit& unit) {
    if (const engine::Collider* collider = unit.collider(); collider && collider->enabled())
        return collider->bounds().center();
    return unit.transform().position() + engine::Vector3(0, 0.5f, 0);
}

}  // namespace

std::string ScriptDrag(int from, std::optional<int> to, const std::function<void()>& stepFrame) {
    if (!engine::Engine::HasCurrent()) return "no engine is running";
    engine::Engine& eng = engine::Engine::Current();
    const auto step = [&] {
        if (stepFrame)
            stepFrame();
        else
            eng.RunFrames(1);
    };

    Field* field = engine::FindObjectOfType<Field>();
    if (!field || !field->isActiveAndEnabled()) return "no grid exists";
    if (!field->gameController) return "the grid has no battle controller";
    if (field->gameController->IsPlaying()) return "a battle is running; the grid takes no input";
    PlaceBox* origin = field->GetPlaceableBox(from);
    if (!origin) return "no grid cell " + std::to_string(from);
    Unit* unit = origin->currentUnit.get();
    if (!unit) return "no unit on grid cell " + std::to_string(from);
    PlaceBox* target = nullptr;
    if (to) {
        target = field->GetPlaceableBox(*to);
        if (!target) return "no grid cell " + std::to_string(*to);
    } else if (!field->isDeleteMode) {
        return "dragging to delete needs delete mode";
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return "no main camera";

    const engine::Vector2 start(camera->WorldToScreenPoint(PickPoint(*unit)));
    engine::Vector2 end;
    if (target) {
        // Aim where the carried unit will be above the cell, so the finger's world point
        // settles right over the cell's centre.
        end = engine::Vector2(camera->WorldToScreenPoint(target->transform().position() +
                                                         engine::Vector3(0, Field::kDragHeight, 0)));
    } else {
        end = engine::Vector2(start.x, kDeleteZoneViewportY * static_cast<float>(camera->pixelHeight()));
    }

    // Frames may destroy anything: hold the grid and the unit by reference from here on.
    const engine::Ref<Field> grid(field);
    const engine::Ref<Unit> dragged(unit);
    eng.input().ReportPointer(true, start);
    step();
    if (!grid || !dragged || grid->selectedUnit() != dragged.get()) {
        eng.input().ReportPointer(false, start);
        step();
        return "the unit on grid cell " + std::to_string(from) + " could not be picked up";
    }
    for (int i = 1; i <= kMoveFrames; ++i) {
        eng.input().ReportPointerPosition(start + (end - start) * (static_cast<float>(i) / kMoveFrames));
        step();
    }
    for (int i = 0; i < kHoldFrames; ++i) step();
    eng.input().ReportPointer(false, end);
    step();
    return {};
}

}  // namespace Puzzle
