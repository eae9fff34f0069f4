#pragma once
// One row of the "Boss" sheet: a level with a boss fight and its (up to two) bosses.
#include <optional>

#include "game/data/tables/boss_data.h"

namespace Puzzle::Data {

struct BossDOB {
    int Lv = 0;
    int C = 0;  // number of bosses: 0, 1 or 2
    int Id1 = 0, Hp1 = 0, Dmg1 = 0, AtkRate1 = 0, Pos1 = 0;
    int Id2 = 0, Hp2 = 0, Dmg2 = 0, AtkRate2 = 0, Pos2 = 0;

    // id 0: the first boss, id 1: the second; none for any other id.
    std::optional<BossData> GetBossData(int id) const;

    friend bool operator==(const BossDOB&, const BossDOB&) = default;
};

}  // namespace Puzzle::Data
