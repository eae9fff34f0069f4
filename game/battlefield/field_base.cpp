/*
 * Turns the first touch into picking up, dragging and dropping units on a grid of cells. Update
 * polls the touch each frame: CastRay finds a unit, Drag moves it and remembers a target cell, and
 * Drop settles the result when the finger lifts. Subclasses decide when input is ignored, how
 * units are deleted or merged, and how the grid is saved. The drag lives in _selectedUnit and
 * _isDragging, while _lastPlaceBox outlives it.
 */
#include "game/battlefield/field_base.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"
#include "game/battlefield/unit.h"
#include "game/battlefield/unit_manager.h"
#include "game/data/progress/player_progress.h"

namespace Puzzle {

// An index of -1 asks for the first cell that can still take a unit. Any other index in range
// returns that cell, whether occupied or not.
PlaceBox* FieldBase::GetPlaceableBox(int index) const {
    if (index != -1) {
        if (index < 0 || index >= static_cast<int>(placeableBoxes.size())) return nullptr;
        return placeableBoxes[static_cast<size_t>(index)].get();
    }
    for (const auto& box : placeableBoxes)
        if (box && box->placeable) return box.get();
    return nullptr;
}

void FieldBase::PlaceUnit(Unit* unit) {
    if (!unit) return;
    if (PlaceBox* box = GetNearestBox(unit->transform().position())) box->PlaceUnit(unit);
    else engine::Debug::LogWarning("No grid cell within reach of " + unit->gameObject()->name());
}

// A grid without cells counts as full.
bool FieldBase::IsFull() const {
    for (const auto& box : placeableBoxes)
        if (box && box->placeable) return false;
    return true;
}

void FieldBase::Hide() {
    for (const auto& box : placeableBoxes)
        if (box) box->Hide();
}

PlaceBox* FieldBase::GetNearestBox(const engine::Vector3& position) const {
    // The limit is compared with a squared distance, so a limit of 4 reaches 2 world units. The
    // comparison is strict, so of two equally near cells the earlier one wins.
    float best = _maxCheckDistance;
    PlaceBox* found = nullptr;
    for (const auto& box : placeableBoxes) {
        if (!box) continue;
        const engine::Vector3 d = box->transform().position() - position;
        const float squared = glm::dot(d, d);
        if (squared < best) {
            best = squared;
            found = box.get();
        }
    }
    return found;
}

Unit* FieldBase::selectedUnit() const { return _selectedUnit.get(); }

void FieldBase::Awake() { _camera = engine::Camera::main(); }

engine::Camera* FieldBase::ViewCamera() {
    // Looked up again when the remembered camera is gone or there was none at Awake.
    if (!_camera) _camera = engine::Camera::main();
    return _camera.get();
}

// The unit's index is its link to its cell; an index outside the list means it has no origin.
PlaceBox* FieldBase::OriginOf(const Unit& unit) const {
    if (unit.index < 0 || unit.index >= static_cast<int>(placeableBoxes.size())) return nullptr;
    return placeableBoxes[static_cast<size_t>(unit.index)].get();
}

// True while the first finger is down. The frame that reports Ended or Canceled already gives
// false, which is what sends Update to the drop.
bool FieldBase::CheckUserInput() {
    if (engine::Input::touchCount() == 0) return false;
    if (_isTouchInput) {
        const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled) {
            _isTouchInput = false;
            return false;
        }
        return true;
    }
    _isTouchInput = true;
    return true;
}

void FieldBase::Update() {
    if (IgnoresInput()) return;
    if (CheckUserInput()) {
        const engine::Vector2 position = engine::Input::GetTouch(0).position;
        // A drag in progress does not follow the finger across UI elements.
        if (!engine::ui::EventSystem::current().RaycastAll(position).empty()) return;
        // The pick-up frame does not move the unit; dragging starts with the next one. A finger
        // that lands beside a unit and slides onto it also picks it up.
        if (!_selectedUnit) {
            if (Unit* unit = CastRay(position)) {
                _selectedUnit = unit;
                OnPickedUp(*unit);
                _isDragging = true;
            }
        } else {
            Drag(*_selectedUnit, position);
        }
    } else if (_isDragging) {
        // The finger was lifted this frame. A unit destroyed meanwhile leaves the flags
        // for the next pick-up to replace.
        if (Unit* unit = _selectedUnit.get()) Drop(*unit);
    }
}

Unit* FieldBase::CastRay(engine::Vector2 screenPosition) {
    const engine::Camera* camera = ViewCamera();
    // A negative layer must be turned away, since it cannot be used as a shift count for the mask
    // below.
    const int layer = Unit::UnitLayer();
    if (!camera || layer < 0) return nullptr;
    // Two points under the same pixel, on the near and far planes, give the ray its direction. It
    // is normalised so that kPickDistance is measured in world units.
    const engine::Vector3 nearPoint =
        camera->ScreenToWorldPoint(engine::Vector3(screenPosition, camera->nearClipPlane()));
    const engine::Vector3 farPoint =
        camera->ScreenToWorldPoint(engine::Vector3(screenPosition, camera->farClipPlane()));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(nearPoint, glm::normalize(farPoint - nearPoint), hit, kPickDistance, 1 << layer))
        return nullptr;
    engine::GameObject* object = hit.collider()->gameObject();
    if (!object->CompareTag("Player")) return nullptr;
    // The collider may sit on a child of the unit, so the search goes up through the parents.
    return object->GetComponentInParent<Unit>();
}

void FieldBase::Drag(Unit& unit, engine::Vector2 screenPosition) {
    const engine::Camera* camera = ViewCamera();
    if (!camera) return;
    engine::Transform& t = unit.transform();
    // A screen point needs a depth to become a world point. The unit's own depth keeps it under
    // the finger, and its height is then replaced by kDragHeight.
    const float depth = camera->WorldToScreenPoint(t.position()).z;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(screenPosition, depth));
    t.SetPosition(engine::Vector3(world.x, kDragHeight, world.z));
    if (TracksNoTarget()) return;

    // The finger's point, not the lifted unit, picks the target.
    PlaceBox* nearest = GetNearestBox(world);
    // Out of reach of every cell, the earlier target stays remembered and will receive the drop.
    if (!nearest) return;
    PlaceBox* remembered = _lastPlaceBox.get();
    if (!remembered) {
        _lastPlaceBox = nearest;
        nearest->Highlight();
    } else if (nearest != remembered) {
        remembered->UnHighlight();
        nearest->Highlight();
        _lastPlaceBox = nearest;
    }
}

// Ends a drag in a fixed order: deletion is tried first, then the target cell, and then the
// highlight, the save and the drag state are cleared up.
void FieldBase::Drop(Unit& unit) {
    // Whatever the drop turns out to be, the grid and all it changes go in one write.
    Data::PlayerProgress::Scope drop(Data::ProgressAction::Move);
    switch (TryDelete(unit)) {
        // TryDelete has already saved and ended the drag, so only the action is changed from Move
        // to Delete.
        case DeleteDrop::Removed: Data::PlayerProgress::Instance().SetAction(Data::ProgressAction::Delete); return;
        case DeleteDrop::Returned: break;
        case DeleteDrop::NotDeleteMode:
            DropOnTarget(unit);
            OnNormalDrop();
            break;
    }
    if (PlaceBox* remembered = _lastPlaceBox.get()) remembered->UnHighlight();
    SaveGrid();
    // Both are cleared because Update would otherwise drop the same unit again on each following
    // frame without a touch.
    _isDragging = false;
    _selectedUnit.reset();
}

void FieldBase::DropOnTarget(Unit& unit) {
    // Read before any cell changes, while the unit's index still names the cell it came from.
    PlaceBox* origin = OriginOf(unit);
    PlaceBox* target = _lastPlaceBox.get();
    if (!target || target == origin) {
        if (origin) unit.transform().SetPosition(origin->transform().position());
    } else if (target->placeable) {
        // The old cell is freed first, so the unit never occupies two cells.
        if (origin) origin->Reset();
        target->PlaceUnit(&unit);
    } else if (UnitManager::CanMerge(&unit, target->currentUnit.get())) {
        Data::PlayerProgress::Instance().SetAction(Data::ProgressAction::Merge);
        MergeOnDrop(unit, origin, *target);
    } else {
        Data::PlayerProgress::Instance().SetAction(Data::ProgressAction::Swap);
        target->SwapUnit(origin);
    }
}

void FieldBase::EndDragAfterRemoval() {
    _isDragging = false;
    _selectedUnit.reset();
}

void FieldBase::RemapReferences(const engine::CloneMap& map) {
    // Points a cloned grid at its own cells and units where the map knows a counterpart.
    for (auto& box : placeableBoxes) map.Remap(box);
    map.Remap(_selectedUnit);
    map.Remap(_lastPlaceBox);
}

}  // namespace Puzzle
