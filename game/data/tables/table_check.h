#pragma once
// Checks the table assets under the content root the way the game will read them:
// every level 1..NumberLevel() needs its "Level", "Cost", "Earn", "Offline" and
// "Reward" row, every boss level its boss "Earn" row and an existing level; the
// sheets behind the assets pass SheetCheck (cells of their column's type, prices above
// 0, unit codes, ...) and the assets are not out of date with them; an asset with no
// current sheets has its own rows checked by the same rules. Each fault is one line.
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
