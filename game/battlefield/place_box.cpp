/*
 * Keeps a grid cell and the unit on it in step, and draws the cell's frame. PlaceUnit, SwapUnit
 * and Reset change the unit reference and the `placeable` flag together, and the first two also
 * update the unit's index and position. Frame changes go through SetFrame, which needs the loaded
 * maps; a coroutine begun in Start waits for them and then shows the idle frame.
 */
#include "game/battlefield/place_box.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/unit.h"

namespace Puzzle {

void PlaceBox::PlaceUnit(Unit* unit) {
    if (!unit) {
        engine::Debug::LogWarning("PlaceBox " + std::to_string(index) + ": no unit to place");
        return;
    }
    currentUnit = unit;
    unit->index = index;
    unit->transform().SetPosition(transform().position());
    placeable = false;
    if (OnUnitPlace) OnUnitPlace(this);
}

void PlaceBox::SwapUnit(PlaceBox* anotherBox) {
    if (!anotherBox) {
        engine::Debug::LogWarning("Something wrong. Drag unit has no box");
        return;
    }
    // Both units are read before either cell is written, since each cell's new unit comes from the
    // other.
    Unit* ownUnit = currentUnit.get();
    Unit* draggedUnit = anotherBox->currentUnit.get();
    const engine::Vector3 here = transform().position();

    if (ownUnit) {
        engine::Transform& t = ownUnit->transform();
        // A slide from an earlier swap may still be running; left alive, it would pull the unit
        // against the new one. The unit is then set on this cell so the slide starts from here.
        engine::Tweens::Kill(&t);
        t.SetPosition(here);
        // The index changes at once, ahead of the 0.25 s slide, so a save during the slide already
        // sees the new cell.
        ownUnit->index = anotherBox->index;
        engine::Tweens::Move(t, anotherBox->transform().position(), 0.25f);
    }
    if (draggedUnit) {
        draggedUnit->index = index;
        engine::Tweens::Kill(&draggedUnit->transform());
        draggedUnit->transform().SetPosition(here);
    }

    anotherBox->currentUnit = ownUnit;
    currentUnit = draggedUnit;
    // Either side may be empty: if this cell had no unit, the other cell becomes free and the swap
    // acts as a plain move.
    anotherBox->placeable = !ownUnit;
    placeable = !draggedUnit;
    // Raised after both cells are consistent, and for this cell only.
    if (OnUnitPlace) OnUnitPlace(this);
}

void PlaceBox::Reset() {
    currentUnit.reset();
    placeable = true;
}

void PlaceBox::Show() {
    if (renderer) renderer->SetEnabled(true);
}

void PlaceBox::Hide() {
    if (renderer) renderer->SetEnabled(false);
}

void PlaceBox::Highlight() { SetFrame(true); }

void PlaceBox::UnHighlight() { SetFrame(false); }

bool PlaceBox::SetFrame(bool selected) {
    const EnvironmentManager* maps = EnvironmentManager::Instance();
    if (!maps || !maps->IsLoadSuccess || !renderer) return false;
    const std::shared_ptr<MapData> map = maps->GetCurrentMapData();
    if (!map) return false;
    // The renderer's current block is read first, so other properties set on it survive the
    // texture change.
    renderer->GetPropertyBlock(_propBlock);
    _propBlock.SetTexture(MainTex, selected ? map->battleFrameSelected : map->battleFrameIdle);
    renderer->SetPropertyBlock(_propBlock);
    return true;
}

void PlaceBox::Start() { StartCoroutine(ShowIdleFrameWhenLoaded()); }

engine::Routine PlaceBox::ShowIdleFrameWhenLoaded() {
    for (;;) {
        // The manager is looked up again each frame, because it may not exist yet when the cell
        // starts.
        const EnvironmentManager* maps = EnvironmentManager::Instance();
        if (maps && maps->IsLoadSuccess) break;
        co_await engine::NextFrame{};
    }
    SetFrame(false);
}

void PlaceBox::RemapReferences(const engine::CloneMap& map) {
    map.Remap(currentUnit);
    map.Remap(renderer);
}

}  // namespace Puzzle
