#pragma once
// Checks the shipped table assets under the content root the way the game will read
// them: every level 1..NumberLevel() needs its "Level", "Cost", "Earn", "Offline"
// and "Reward" row, every boss level its boss "Earn" row; cells must convert to
// their column's type and name a column; rows must make sense (slots that name a
// unit level, whole offline rates, earn ranges in order, at most two bosses on
// existing slots). Each fault is one line of text.
#include <string>
#include <vector>

namespace Puzzle::Data {

class TableCheck {
public:
    struct Report {
        std::vector<std::string> faults;
        int levels = 0;
        int bossLevels = 0;
        bool ok() const { return faults.empty(); }
    };

    static Report Run();
};

}  // namespace Puzzle::Data
