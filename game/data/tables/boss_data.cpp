/*
 * Formats a boss as one line of text, leaving out its attack rate.
 */
#include "game/data/tables/boss_data.h"

#include <fmt/format.h>

namespace Puzzle::Data {

std::string BossData::ToString() const {
    return fmt::format("Boss {0} - Health: {1} - Dmg: {2} - Position: {3}", id, health, dmg, position);
}

}  // namespace Puzzle::Data
