/*
 * Supplies the game's side of a drag on the shared grid: the pick-up pose, deletion, merging and
 * saving. FieldBase runs the drag and calls these overrides, with TryDelete first on a drop and
 * MergeOnDrop only when two units can merge. Creating units and saving go through gameController,
 * so without that host the grid takes no input.
 */
#include "game/battlefield/field.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/battlefield/unit.h"
#include "game/data/records/data_manager.h"

namespace Puzzle {

// One hook shared by every grid, returned by reference so that a caller can assign it. It may be
// empty, so it is tested before each call.
std::function<void(const std::string& path, float volume)>& Field::PlayOneShot() {
    static std::function<void(const std::string&, float)> hook;
    return hook;
}

void Field::Show() {
    for (const auto& box : placeableBoxes)
        if (box) box->Show();
}

bool Field::IgnoresInput() const {
    const IFieldHost* host = gameController.get();
    return !host || host->IsPlaying();
}

void Field::SaveGrid() {
    if (IFieldHost* host = gameController.get()) host->Save();
}

void Field::SetPickupPose(Unit& unit, bool on) {
    if (unit.race != Entity::Race::Melee) return;  // Rangers have no pick-up pose
    if (engine::Animator* animator = unit.animator.get()) animator->SetBool(Pickup, on);
}

void Field::OnPickedUp(Unit& unit) { SetPickupPose(unit, true); }

void Field::OnNormalDrop() {
    // The dragged unit is gone after a merge.
    if (Unit* unit = selectedUnit()) SetPickupPose(*unit, false);
}

Field::DeleteDrop Field::TryDelete(Unit& unit) {
    if (!isDeleteMode) return DeleteDrop::NotDeleteMode;
    PlaceBox* own = OriginOf(unit);
    // With no camera the height stays 1, above the threshold, so the unit goes back instead of
    // being removed.
    engine::Vector3 viewport(0, 1, 0);
    if (const engine::Camera* camera = ViewCamera())
        viewport = camera->WorldToViewportPoint(unit.transform().position());
    engine::Debug::Log(fmt::format("Screen position: ({}, {})", viewport.x, viewport.y));

    // The last unit of the saved grid can never be deleted.
    const size_t savedUnits = Data::DataManager::Instance().SaveGameData.Units.size();
    // With three saved units, a release at height 0.30 removes the unit and one at 0.40 returns
    // it. The count comes from the saved data, not from the cells.
    if (savedUnits > 1 && viewport.y < _viewportDeleteThreshold) {
        if (own) own->Reset();
        if (PlaceBox* remembered = rememberedTarget()) remembered->UnHighlight();
        if (PlayOneShot()) PlayOneShot()("Audios/remove_unit", 1);
        unit.Destroy();
        SaveGrid();
        // Drop returns at once after a removal, so the highlight, the save and the end of the drag
        // are dealt with here.
        EndDragAfterRemoval();
        return DeleteDrop::Removed;
    }
    if (own) unit.transform().SetPosition(own->transform().position());
    return DeleteDrop::Returned;
}

void Field::MergeOnDrop(Unit& unit, PlaceBox* origin, PlaceBox& target) {
    // Level and race are copied because the unit is destroyed before they are used.
    const int nextLevel = unit.level + 1;
    const Entity::Race race = unit.race;
    const Data::SaveGameData& save = Data::DataManager::Instance().SaveGameData;
    const std::vector<int>& unlocked = race == Entity::Race::Ranger ? save.humanUnlocked : save.beastUnlocked;
    // Two level 2 units look for level 3 in the list of their race.
    const bool isUnlocked = std::find(unlocked.begin(), unlocked.end(), nextLevel) != unlocked.end();

    if (origin) origin->Reset();
    unit.Destroy();

    IFieldHost* host = gameController.get();
    if (!host) return;
    if (isUnlocked) {
        // The target is emptied before the merged unit is created in its place.
        if (Unit* standing = target.currentUnit.get()) standing->Destroy();
        target.Reset();
        if (Unit* merged = host->CreateUnit(nextLevel, race, target.transform().position(), engine::Vector3(1, 1, 1),
                                            Entity::Team::Player, true)) {
            target.PlaceUnit(merged);
            merged->Flash(Unit::MERGE_FLASH_TIME);
        }
        host->UpdateButtonStatus();
    } else {
        // On a first unlock the target is passed on with its standing unit still in it.
        host->CreateNewUnit(nextLevel, race, &target);
    }
}

void Field::RemapReferences(const engine::CloneMap& map) {
    FieldBase::RemapReferences(map);
    gameController.Remap(map);
}

}  // namespace Puzzle
