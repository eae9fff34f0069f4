#pragma once
// Marks where an enemy unit of a given level and race stands in a hand-made test scene
// (under the battle controller's unit root).
#include <string>

#include "engine/core/component.h"
#include "game/common/unit_entity.h"

namespace Puzzle {

class EnemyPlaceHolder : public engine::ComponentOf<EnemyPlaceHolder> {
public:
    UnitEntity entity;

    // The race's name, "-" and the level: a level-3 Melee marker is "Melee-3".
    static std::string MarkerName(const UnitEntity& entity);
    // Names the marker after its unit.
    void Rename();
};

}  // namespace Puzzle
