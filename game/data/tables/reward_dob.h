#pragma once
// One row of the "Reward" sheet: the lucky reward's multiplier of the unit price.
namespace Puzzle::Data {

struct RewardDOB {
    int Lv = 0;
    int Multiply = 0;

    friend bool operator==(const RewardDOB&, const RewardDOB&) = default;
};

}  // namespace Puzzle::Data
