#pragma once
// Resource paths of the sheet-data assets that hold the game's tables.
namespace Puzzle::Data {

class DATA_RESOURCES {
public:
    static constexpr const char* GEM_GDL_ASSET = "KestrelGDL";  // "Cost", "Earn", "Offline", "Reward"
    static constexpr const char* LEVEL_GDL_ASSET = "LevelGDL";  // "Level"
    static constexpr const char* BOSS_GDL_ASSET = "BossGDL";    // "Boss", "Earn"
};

}  // namespace Puzzle::Data
