/*
 * Picks one of the row's two column groups by zero-based id; C is not consulted, so callers apply
 * it.
 */
#include "game/data/tables/boss_dob.h"

namespace Puzzle::Data {

std::optional<BossData> BossDOB::GetBossData(int id) const {
    switch (id) {
        case 0: return BossData(Id1, Hp1, Dmg1, AtkRate1, Pos1);
        case 1: return BossData(Id2, Hp2, Dmg2, AtkRate2, Pos2);
        default: return std::nullopt;
    }
}

}  // namespace Puzzle::Data
