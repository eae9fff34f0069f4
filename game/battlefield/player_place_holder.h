#pragma once
// Marks where a player unit of a given level and race stands in a hand-made test scene
// (under the battle controller's unit root); the unit is placed on the nearest cell.
#include "engine/core/component.h"
#include "game/common/unit_entity.h"

namespace Puzzle {

class PlayerPlaceHolder : public engine::ComponentOf<PlayerPlaceHolder> {
public:
    UnitEntity entity;

    // Names the marker like an enemy marker ("Ranger-0").
    void Rename();
};

}  // namespace Puzzle
