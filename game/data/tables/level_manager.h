#pragma once
// The enemy formations (asset "LevelGDL", sheet "Level"). One per engine, loaded on
// first access to Instance(); GameConfig's customLevelConfig, when not empty,
// replaces the asset's JSON at that moment.
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "game/data/gdl/gdl_asset.h"
#include "game/data/tables/level_dob.h"

namespace Puzzle::Data {

class LevelManager final : public engine::EngineService {
public:
    LevelManager();
    explicit LevelManager(std::optional<Lib::Gridlo::GDLAsset> asset);

    static LevelManager& Instance();

    const std::optional<Lib::Gridlo::GDLAsset>& DataAsset() const { return _dataAsset; }
    const std::vector<LevelDOB>& LevelDB() const { return _levelDB; }

    // The first row whose Lv equals the level number; none when there is none.
    std::optional<LevelDOB> GetLevelData(int level) const;
    std::optional<LevelDOB> LevelDataByLevel(int level) const { return GetLevelData(level); }
    // The number of rows: a CurrentLevel at or beyond it is past the last level.
    int NumberLevel() const { return static_cast<int>(_levelDB.size()); }

private:
    std::optional<Lib::Gridlo::GDLAsset> _dataAsset;
    std::vector<LevelDOB> _levelDB;
};

}  // namespace Puzzle::Data
