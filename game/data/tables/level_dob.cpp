/*
 * Converts a formation row from its named slot fields into an ordered list and a printable grid,
 * and a slot's text into a unit. The list order ties position to field, and the grid relies on it
 * for five slots per printed row.
 */
#include "game/data/tables/level_dob.h"

#include <charconv>

#include <fmt/format.h>

#include "game/common/const.h"

namespace Puzzle::Data {

std::vector<std::string> LevelDOB::ToList() const {
    return {R1_1, R1_2, R1_3, R1_4, R1_5, R2_1, R2_2, R2_3, R2_4, R2_5, R3_1, R3_2, R3_3, R3_4, R3_5};
}

std::string LevelDOB::ToString() const {
    std::string text = fmt::format("Level {0}:\n", Lv);
    const auto slots = ToList();
    for (size_t i = 0; i < slots.size(); ++i) {
        text += slots[i].empty() ? "[  ]" : "[" + slots[i] + "]";
        if (i % 5 == 4) text += "\n";
    }
    return text;
}

std::optional<UnitEntity> LevelDOB::ParseSlot(std::string_view slot) {
    // Must come before substr(1), which throws on an empty string.
    if (slot.empty()) return std::nullopt;
    const std::string_view levelText = slot.substr(1);
    int level = 0;
    const auto [end, ec] = std::from_chars(levelText.data(), levelText.data() + levelText.size(), level);
    // A bare "M" leaves no digits and "M3x" leaves a tail, so both place no unit, while "M3" reads
    // as level 3.
    if (levelText.empty() || ec != std::errc() || end != levelText.data() + levelText.size()) return std::nullopt;
    if (level < 0 || level >= CONST::MAX_UNIT_LEVEL) return std::nullopt;
    if (slot.front() == 'M') return UnitEntity{level, Entity::Race::Melee};
    if (slot.front() == 'R') return UnitEntity{level, Entity::Race::Ranger};
    return std::nullopt;
}

}  // namespace Puzzle::Data
