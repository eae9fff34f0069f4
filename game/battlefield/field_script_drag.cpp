/*
 * Turns a pair of cell numbers into a simulated finger drag and steps the frames that let the grid
 * react to it. ScriptDrag first checks everything that would make the grid ignore the touch, then
 * works out both screen points before any frame runs. After that it only reports pointer states,
 * each followed by a frame, because the grid reads input once per frame. The press must have
 * selected the expected unit before the pointer starts to move.
 */
#include "game/battlefield/field_script_drag.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/battlefield/field.h"
#include "game/battlefield/unit.h"

namespace Puzzle {

namespace {

// The delete zone: well below Field::_viewportDeleteThreshold.
constexpr float kDeleteZoneViewportY = 0.08f;

// What the grid's pick ray finds under a screen point.
const Unit* UnitUnder(const engine::Camera& camera, engine::Vector2 screen) {
    const int layer = Unit::UnitLayer();
    if (layer < 0) return nullptr;
    // The ray runs from the near plane through the same screen point on the far plane, with the
    // reach and layer the grid's pick uses, so a hit here predicts what a touch would select.
    const engine::Vector3 nearPoint = camera.ScreenToWorldPoint(engine::Vector3(screen, camera.nearClipPlane()));
    const engine::Vector3 farPoint = camera.ScreenToWorldPoint(engine::Vector3(screen, camera.farClipPlane()));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(nearPoint, glm::normalize(farPoint - nearPoint), hit, FieldBase::kPickDistance,
                                  1 << layer))
        return nullptr;
    // The collider may sit on a child of the unit, so the unit is looked up through the parents.
    return hit.collider() ? hit.collider()->gameObject()->GetComponentInParent<Unit>() : nullptr;
}

// The centre of the unit's collider first, then points towards its top and sides.
std::optional<engine::Vector2> VisiblePoint(const engine::Camera& camera, const Unit& unit) {
    // With no enabled collider there is no outline to probe, so a point half a unit above the
    // unit's position is returned without a visibility check.
    const engine::Collider* collider = unit.collider();
    if (!collider || !collider->enabled())
        return engine::Vector2(camera.WorldToScreenPoint(unit.transform().position() + engine::Vector3(0, 0.5f, 0)));
    const engine::Vector3 c = collider->bounds().center();
    const engine::Vector3 e = collider->bounds().extents();
    // Fractions of the collider's half extents, tried row by row from the middle up. With extents
    // of 0.5 by 1, the fifth point (up 0.5, side -0.6) lies 0.3 to the left of the centre and 0.5
    // above it.
    constexpr float kUp[] = {0.0f, 0.5f, 0.8f, 0.95f};
    constexpr float kSide[] = {0.0f, -0.6f, 0.6f};
    for (float up : kUp)
        for (float side : kSide) {
            const engine::Vector2 p(camera.WorldToScreenPoint(c + engine::Vector3(side * e.x, up * e.y, 0)));
            if (UnitUnder(camera, p) == &unit && engine::ui::EventSystem::current().RaycastAll(p).empty()) return p;
        }
    return std::nullopt;
}

}  // namespace

std::string ScriptDrag(int from, std::optional<int> to, const std::function<void()>& stepFrame, DragPace pace) {
    if (!engine::Engine::HasCurrent()) return "no engine is running";
    engine::Engine& eng = engine::Engine::Current();
    const auto step = [&] {
        if (stepFrame) stepFrame();
        else eng.RunFrames(1);
    };

    Field* field = engine::FindObjectOfType<Field>();
    if (!field || !field->isActiveAndEnabled()) return "no grid exists";
    if (!field->gameController) return "the grid has no battle controller";
    if (field->gameController->IsPlaying()) return "a battle is running; the grid takes no input";
    // An index of -1 makes GetPlaceableBox return the first empty cell, so as a source it always
    // ends in an error, while as a target it means the first free cell.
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
    const std::optional<engine::Vector2> pressed = VisiblePoint(*camera, *unit);
    if (!pressed) return "the unit on grid cell " + std::to_string(from) + " cannot be seen";
    const engine::Vector2 start = *pressed;
    engine::Vector2 end;
    if (target) {
        // Aim where the carried unit will be above the cell, so the finger's world point
        // settles right over the cell's centre.
        end = engine::Vector2(
            camera->WorldToScreenPoint(target->transform().position() + engine::Vector3(0, Field::kDragHeight, 0)));
    } else {
        // Straight down from the press point to 8% of the screen height: on a camera 1000 pixels
        // high the finger ends at y = 80.
        end = engine::Vector2(start.x, kDeleteZoneViewportY * static_cast<float>(camera->pixelHeight()));
    }

    // Frames may destroy anything: hold the grid and the unit by reference from here on.
    const engine::Ref<Field> grid(field);
    const engine::Ref<Unit> dragged(unit);
    eng.input().ReportPointer(true, start);
    step();
    // The finger is lifted on this path too, and a frame is run to let the grid see it; otherwise
    // the touch would stay down for whatever runs next.
    if (!grid || !dragged || grid->selectedUnit() != dragged.get()) {
        eng.input().ReportPointer(false, start);
        step();
        return "the unit on grid cell " + std::to_string(from) + " could not be picked up";
    }
    // At least one move frame avoids a division by zero and guarantees that the last step lands
    // exactly on the end point. With 6 frames, step 3 is halfway.
    const int moveFrames = std::max(1, pace.moveFrames);
    for (int i = 1; i <= moveFrames; ++i) {
        eng.input().ReportPointerPosition(start +
                                          (end - start) * (static_cast<float>(i) / static_cast<float>(moveFrames)));
        step();
    }
    // The pointer stays where it is while the grid goes on tracking its target; zero or a negative
    // count skips the rest.
    for (int i = 0; i < pace.holdFrames; ++i) step();
    eng.input().ReportPointer(false, end);
    step();
    return {};
}

}  // namespace Puzzle
