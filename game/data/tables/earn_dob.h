#pragma once
// One row of an "Earn" sheet: the gems paid for a defeat or a victory at a level.
// Each range runs from its Min inclusive to its Max exclusive.
#include <string>

namespace Puzzle::Data {

struct EarnDOB {
    int Lv = 0;
    int LoseMin = 0;
    int LoseMax = 0;
    int WinMin = 0;
    int WinMax = 0;

    std::string ToString() const;
    friend bool operator==(const EarnDOB&, const EarnDOB&) = default;
};

}  // namespace Puzzle::Data
