#pragma once
// Registers the table row types with the sheet-data library under the names the
// assets' sheet descriptors use: "CostDOB", "EarnDOB", "OfflineDOB", "RewardDOB",
// "LevelDOB", "BossDOB". Called by everything that reads a table asset; repeating
// it does nothing.
namespace Puzzle::Data {

class TableRows {
public:
    static void Register();
};

}  // namespace Puzzle::Data
