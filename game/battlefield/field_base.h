#pragma once
// What the player's grid (Field) and the demonstration grid (FieldFake) share: the
// cells, the touch state, the pick ray, the nearest-cell rule, dragging, and the drop
// onto a cell. The two differ in their battle controller, the pick-up pose, delete
// mode and the merge, which they supply through the hooks below.
//
// Each frame, unless a battle runs (or there is no battle controller):
//   touch active   over UI: nothing; no unit selected: the pick ray may select one;
//                  a unit selected: it follows the finger and the drop target is tracked
//   touch ended    the selected unit, if it still exists, is dropped; the grid is saved
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "game/battlefield/place_box.h"

namespace Puzzle {

class Unit;

class FieldBase : public engine::Component {
public:
    FieldBase() { placeableBoxes.reserve(15); }

    // Squared distance below which a cell is within reach of the finger (so a cell
    // counts within 1.414 world units).
    static constexpr float _maxCheckDistance = 2.0f;
    // Reach of the pick ray in world units.
    static constexpr float kPickDistance = 10.0f;
    // Height a dragged unit is carried at.
    static constexpr float kDragHeight = 0.25f;

    // All cells in index order (15 in a level scene); filled by the scene.
    std::vector<engine::Ref<PlaceBox>> placeableBoxes;

    // With an index other than -1: the cell at that list position, whatever it holds
    // (none outside the list). With -1: the first empty cell, none when the grid is full.
    PlaceBox* GetPlaceableBox(int index) const;
    // Puts the unit on the cell nearest to where it stands; warns when none is in reach.
    void PlaceUnit(Unit* unit);
    // True when no cell is empty (an empty list counts as full).
    bool IsFull() const;
    void Hide();
    // The cell within reach of `position` with the smallest squared distance (all three
    // axes); the earlier cell in the list wins a tie; none when no cell is in reach.
    PlaceBox* GetNearestBox(const engine::Vector3& position) const;

    // The drag in progress.
    Unit* selectedUnit() const;
    bool isDragging() const { return _isDragging; }
    // The cell most recently highlighted as drop target (kept across drags).
    PlaceBox* lastPlaceBox() const { return _lastPlaceBox.get(); }

    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    FieldBase(const FieldBase&) = default;

    enum class DeleteDrop { NotDeleteMode, Returned, Removed };

    // True while the battle controller is missing or a battle runs.
    virtual bool IgnoresInput() const = 0;
    virtual void SaveGrid() = 0;
    // The dragged unit meets an equal unit on `target`; `origin` is its own cell.
    virtual void MergeOnDrop(Unit& unit, PlaceBox* origin, PlaceBox& target) = 0;
    virtual void OnPickedUp(Unit& /*unit*/) {}
    // After a drop by the normal rules (not after a delete-mode return).
    virtual void OnNormalDrop() {}
    // While true, dragging tracks no drop target.
    virtual bool TracksNoTarget() const { return false; }
    virtual DeleteDrop TryDelete(Unit& /*unit*/) { return DeleteDrop::NotDeleteMode; }

    // The cell at the unit's index, or none.
    PlaceBox* OriginOf(const Unit& unit) const;
    // The main camera taken at creation, or the current main camera once that is gone.
    engine::Camera* ViewCamera();
    // Ends a drop that removed its unit: no target shown, drag state cleared.
    void EndDragAfterRemoval();
    PlaceBox* rememberedTarget() const { return _lastPlaceBox.get(); }

private:
    // True from the frame a touch begins until the frame it ends.
    bool CheckUserInput();
    // The player unit under the finger, or none.
    Unit* CastRay(engine::Vector2 screenPosition);
    void Drag(Unit& unit, engine::Vector2 screenPosition);
    void Drop(Unit& unit);
    void DropOnTarget(Unit& unit);

    engine::Ref<engine::Camera> _camera;
    engine::Ref<Unit> _selectedUnit;
    bool _isDragging = false;
    bool _isTouchInput = false;
    // Never cleared: it keeps the cell of an earlier drag until a new nearest cell
    // replaces it.
    engine::Ref<PlaceBox> _lastPlaceBox;
};

}  // namespace Puzzle
