#pragma once
// A boss as it reaches the battle controller.
#include <string>

namespace Puzzle::Data {

struct BossData {
    int id = 0;  // boss template id
    int health = 0;
    int dmg = 0;
    int attackRate = 0;
    int position = 0;  // enemy slot, from 1

    BossData() = default;
    BossData(int id, int health, int dmg, int attackRate, int position)
        : id(id), health(health), dmg(dmg), attackRate(attackRate), position(position) {}
    BossData(int id, int health, int dmg) : id(id), health(health), dmg(dmg) {}

    std::string ToString() const;
    friend bool operator==(const BossData&, const BossData&) = default;
};

}  // namespace Puzzle::Data
