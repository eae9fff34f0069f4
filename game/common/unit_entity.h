#pragma once
// The saved form of a unit: its level (counted from 0) and race.
#include "game/common/race.h"

namespace Puzzle {

struct UnitEntity {
    int level = 0;
    Entity::Race race = Entity::Race::Ranger;
    friend bool operator==(const UnitEntity&, const UnitEntity&) = default;
};

}  // namespace Puzzle
