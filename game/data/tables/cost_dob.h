#pragma once
// One row of the "Cost" sheet: the unit price at a level.
#include <string>

namespace Puzzle::Data {

struct CostDOB {
    int Lv = 0;          // level number, from 1
    int Cost = 0;        // base price of one unit
    int IncPerUnit = 0;  // added for every unit of the same race obtained so far

    std::string ToString() const;  // the log-line form
    friend bool operator==(const CostDOB&, const CostDOB&) = default;
};

}  // namespace Puzzle::Data
