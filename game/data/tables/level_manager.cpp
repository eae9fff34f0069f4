/*
 * Copies the formation sheet into memory at construction and serves its rows by level number.
 * Without an asset the list stays empty, so NumberLevel is 0 and lookups give none.
 */
#include "game/data/tables/level_manager.h"

#include "game/data/config/game_config.h"
#include "game/data/tables/data_resources.h"
#include "game/data/tables/table_asset_loader.h"
#include "game/data/tables/table_lookup.h"

namespace Puzzle::Data {

LevelManager::LevelManager()
    : LevelManager(
          TableAssetLoader::Load(DATA_RESOURCES::LEVEL_GDL_ASSET, Consts::GameConfig::Instance().customLevelConfig)) {}

LevelManager::LevelManager(std::optional<Lib::Gridlo::GDLAsset> asset) : _dataAsset(std::move(asset)) {
    if (_dataAsset) _levelDB = _dataAsset->GetSheet<LevelDOB>("Level");
}

LevelManager& LevelManager::Instance() { return engine::Engine::Current().Service<LevelManager>(); }

// Returns a copy, so a caller can change the row without touching the table.
std::optional<LevelDOB> LevelManager::GetLevelData(int level) const { return FindByLevel(_levelDB, level); }

}  // namespace Puzzle::Data
