#pragma once
// The player's placement grid and its drag-and-drop input (shared steps: field_base.h).
//
// While no battle runs, a touch whose pick ray (main camera, 10 world units, layer
// "Unit" only) hits a unit tagged "Player" picks that unit up (a Melee unit takes its
// "Pickup" pose); it follows the finger at height 0.25, and the nearest cell within
// reach is highlighted as the drop target. Releasing drops the unit:
//   no target ever found, or its own cell         back to its cell
//   an empty cell                                 move
//   an equal unit (UnitManager::CanMerge)         merge into the next level
//   any other unit                                swap
//   delete mode, released below 0.35 of the       removed, unless it is the last unit
//   viewport's height                             of the saved grid
// and every drop ends with the battle controller's Save().
//
// The drop target is remembered across drags: a drag that never comes within reach of
// a cell (a plain tap on a unit) drops on the cell remembered from the previous drag.
#include <functional>
#include <string>

#include "engine/render/animator.h"
#include "game/battlefield/field_base.h"
#include "game/battlefield/field_host.h"

namespace Puzzle {

class Field : public engine::ComponentOf<Field, FieldBase> {
public:
    // In delete mode a unit released with its viewport y below this is removed.
    static constexpr float _viewportDeleteThreshold = 0.35f;
    static constexpr int Pickup = engine::Animator::StringToHash("Pickup");

    // The battle controller of the scene; it sets itself here. Without one the grid
    // takes no input.
    HostRef<IFieldHost> gameController;
    // Set and cleared by the battle controller's delete mode.
    bool isDeleteMode = false;

    void Show();

    // Sound hook: plays a clip by path at a volume. Empty until the audio controller
    // exists; the grid plays "Audios/remove_unit" through it when a unit is deleted.
    static std::function<void(const std::string& path, float volume)>& PlayOneShot();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    bool IgnoresInput() const override;
    void SaveGrid() override;
    void MergeOnDrop(Unit& unit, PlaceBox* origin, PlaceBox& target) override;
    void OnPickedUp(Unit& unit) override;
    void OnNormalDrop() override;
    bool TracksNoTarget() const override { return isDeleteMode; }
    DeleteDrop TryDelete(Unit& unit) override;

private:
    static void SetPickupPose(Unit& unit, bool on);
};

}  // namespace Puzzle
