/*
 * Answers which levels are boss fights, who the bosses are and how many gems the fight pays. The
 * constructor copies both sheets out of the asset once, and the const queries then search those
 * copies by level number. The gem draws take no level and use the one being played.
 */
#include "game/data/tables/boss_gdl.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/data/config/game_config.h"
#include "game/data/tables/data_resources.h"
#include "game/data/tables/table_asset_loader.h"
#include "game/data/tables/table_lookup.h"

namespace Puzzle::Data {

BossGdl::BossGdl()
    : BossGdl(TableAssetLoader::Load(DATA_RESOURCES::BOSS_GDL_ASSET, Consts::GameConfig::Instance().customBossConfig)) {
}

// Without an asset the tables stay empty, so CheckBoss answers false for every level and no
// exception is raised.
BossGdl::BossGdl(std::optional<Lib::Gridlo::GDLAsset> asset) : _dataAsset(std::move(asset)) {
    if (!_dataAsset) return;
    _bossDB = _dataAsset->GetSheet<BossDOB>("Boss");
    _bossEarnDB = _dataAsset->GetSheet<EarnDOB>("Earn");
    for (const BossDOB& row : _bossDB) _bossLevels.push_back(row.Lv);
}

BossGdl& BossGdl::Instance() { return engine::Engine::Current().Service<BossGdl>(); }

bool BossGdl::CheckBoss(int level) const {
    return std::find(_bossLevels.begin(), _bossLevels.end(), level) != _bossLevels.end();
}

std::optional<BossDOB> BossGdl::BossDataByLevel(int level) const { return FindByLevel(_bossDB, level); }

std::vector<BossData> BossGdl::GetBossData(int level) const {
    std::vector<BossData> bosses;
    const auto row = BossDataByLevel(level);
    if (!row) return bosses;
    if (row->C > MAX_BOSSES)
        engine::Debug::LogError(fmt::format("[Tables] Boss level {0} names {1} bosses; a row holds {2} at most", level,
                                            row->C, MAX_BOSSES));
    // The clamp keeps id within the two bosses a row describes: a C of 3 reads ids 0 and 1, and a
    // C of 0 or less reads none.
    for (int id = 0; id < std::min(row->C, MAX_BOSSES); ++id)
        if (auto boss = row->GetBossData(id)) bosses.push_back(*boss);
    return bosses;
}

std::optional<EarnDOB> BossGdl::EarnDataByLevel(int level) const { return FindByLevel(_bossEarnDB, level); }

// Shared by the win and lose draws, which differ only in the pair of bounds they pass on. A level
// without a row gives nullopt, which a caller can tell apart from a reward of 0.
std::optional<int64_t> BossGdl::DrawFromEarn(bool win) const {
    const int level = CurrentLevelNumber();
    const auto row = EarnDataByLevel(level);
    if (!row) {
        engine::Debug::LogWarning(fmt::format("[Tables] No boss \"Earn\" row for level {0}", level));
        return std::nullopt;
    }
    engine::Debug::Log(fmt::format("Reward for boss level {0}: {1}", level, row->ToString()));
    return win ? DrawEarning(row->WinMin, row->WinMax) : DrawEarning(row->LoseMin, row->LoseMax);
}

std::optional<int64_t> BossGdl::GetGemWinForLevel() const { return DrawFromEarn(true); }
std::optional<int64_t> BossGdl::GetGemLoseForLevel() const { return DrawFromEarn(false); }

}  // namespace Puzzle::Data
