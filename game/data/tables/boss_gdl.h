#pragma once
// The boss fights (asset "BossGDL": sheets "Boss" and "Earn"). One per engine, loaded
// on first access to Instance(); GameConfig's customBossConfig, when not empty,
// replaces the asset's JSON at that moment.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "game/data/gdl/gdl_asset.h"
#include "game/data/tables/boss_data.h"
#include "game/data/tables/boss_dob.h"
#include "game/data/tables/earn_dob.h"

namespace Puzzle::Data {

class BossGdl final : public engine::EngineService {
public:
    static constexpr int MAX_BOSSES = 2;  // a row describes two bosses at most

    BossGdl();
    explicit BossGdl(std::optional<Lib::Gridlo::GDLAsset> asset);

    static BossGdl& Instance();

    const std::optional<Lib::Gridlo::GDLAsset>& DataAsset() const { return _dataAsset; }
    const std::vector<BossDOB>& BossDB() const { return _bossDB; }
    const std::vector<EarnDOB>& BossEarnDB() const { return _bossEarnDB; }
    // The Lv of every boss row, in sheet order.
    const std::vector<int>& BossLevels() const { return _bossLevels; }

    // True for the level numbers listed in the "Boss" sheet.
    bool CheckBoss(int level) const;
    std::optional<BossDOB> BossDataByLevel(int level) const;
    // The level's bosses, the first C of its row; empty without a row. A C above
    // MAX_BOSSES is a data error: logged, and only the two described bosses come back.
    std::vector<BossData> GetBossData(int level) const;
    std::optional<EarnDOB> EarnDataByLevel(int level) const;
    // As GemManager's, from the boss "Earn" row of the level being played; logs
    // "Reward for boss level {0}: {1}".
    std::optional<int64_t> GetGemWinForLevel() const;
    std::optional<int64_t> GetGemLoseForLevel() const;

private:
    std::optional<int64_t> DrawFromEarn(bool win) const;

    std::optional<Lib::Gridlo::GDLAsset> _dataAsset;
    std::vector<BossDOB> _bossDB;
    std::vector<EarnDOB> _bossEarnDB;
    std::vector<int> _bossLevels;
};

}  // namespace Puzzle::Data
