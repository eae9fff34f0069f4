#pragma once
// One cell of the player's grid: the unit standing on it and the cell frame drawn
// under it. The cell at list position i of Field::placeableBoxes has index i, which is
// also the key of its unit in SaveGameData.Units.
//
// Invariant: placeable is true exactly when currentUnit is none (except inside a drop).
// The frame shows the current map's idle texture once the maps are loaded, and its
// selected texture while the cell is the highlighted drop target.
#include <functional>

#include "engine/core/component.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"

namespace Puzzle {

class Unit;

class PlaceBox : public engine::ComponentOf<PlaceBox> {
public:
    // Shader property id of the frame texture.
    static constexpr int MainTex = engine::Shader::PropertyToID("_MainTex");

    int index = 0;
    engine::Ref<Unit> currentUnit;
    bool placeable = true;
    // Raised with this cell after a unit was placed or swapped onto it.
    std::function<void(PlaceBox*)> OnUnitPlace;
    // Draws the cell frame; set in the scene.
    engine::Ref<engine::MeshRenderer> renderer;

    // Puts the unit on this cell at once: its index becomes this cell's, it moves to
    // the cell's position, the cell is taken, and OnUnitPlace is raised.
    void PlaceUnit(Unit* unit);
    // This cell holds a unit the dragged one cannot merge with; `anotherBox` is the
    // dragged unit's own cell. The units trade cells: this cell's unit slides over to
    // `anotherBox` in 0.25 s, the dragged unit lands here at once. Warns and changes
    // nothing without `anotherBox`.
    void SwapUnit(PlaceBox* anotherBox);
    // Empties the cell.
    void Reset();

    void Show();
    void Hide();
    // The current map's selected / idle frame; nothing until the maps are loaded.
    void Highlight();
    void UnHighlight();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine ShowIdleFrameWhenLoaded();
    // False while the maps are loading (or there is no map or renderer).
    bool SetFrame(bool selected);

    engine::MaterialPropertyBlock _propBlock;
};

}  // namespace Puzzle
