#pragma once
// One row of the "Level" sheet: a level's enemy formation, three rows of five slots.
// A slot is empty (no enemy) or a race letter and a unit level counted from 0: "M3"
// is a level-3 Melee unit, "R0" a level-0 Ranger; levels run 0 to 10
// (CONST::MAX_UNIT_LEVEL - 1).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/unit_entity.h"

namespace Puzzle::Data {

struct LevelDOB {
    int Lv = 0;
    std::string R1_1, R1_2, R1_3, R1_4, R1_5;
    std::string R2_1, R2_2, R2_3, R2_4, R2_5;
    std::string R3_1, R3_2, R3_3, R3_4, R3_5;

    // The 15 slots in order R1_1 .. R3_5: position i is enemy slot i.
    std::vector<std::string> ToList() const;
    std::string ToString() const;

    // The unit a slot text places; none for an empty slot, a letter other than a
    // capital M or R, or a level that is not a decimal number from 0 to 10.
    static std::optional<UnitEntity> ParseSlot(std::string_view slot);

    friend bool operator==(const LevelDOB&, const LevelDOB&) = default;
};

}  // namespace Puzzle::Data
