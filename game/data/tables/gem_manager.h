#pragma once
// The economy tables (asset "KestrelGDL"): unit prices, win and lose earnings, the
// offline rate and the lucky-reward multiplier. One per engine, loaded on first
// access to Instance(); GameConfig's customGemConfig, when not empty, replaces the
// asset's JSON at that moment.
//
// A level without a row gives none: callers decide what to show then. Amounts are
// 64-bit; a price or reward that would leave that range stops at its edge.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/common/race.h"
#include "game/data/gdl/gdl_asset.h"
#include "game/data/tables/cost_dob.h"
#include "game/data/tables/earn_dob.h"
#include "game/data/tables/offline_dob.h"
#include "game/data/tables/reward_dob.h"

namespace Puzzle::Data {

class GemManager final : public engine::EngineService {
public:
    // Loads DATA_RESOURCES::GEM_GDL_ASSET with the configuration's replacement text.
    GemManager();
    // Uses an asset already loaded and initialised (tools); none gives empty tables.
    explicit GemManager(std::optional<Lib::Gridlo::GDLAsset> asset);

    static GemManager& Instance();

    const std::optional<Lib::Gridlo::GDLAsset>& DataAsset() const { return _dataAsset; }
    const std::vector<CostDOB>& CostDB() const { return _costDB; }
    const std::vector<EarnDOB>& EarnDB() const { return _earnDB; }
    const std::vector<OfflineDOB>& OfflineDB() const { return _offlineDB; }
    const std::vector<RewardDOB>& RewardDB() const { return _rewardDB; }

    std::optional<CostDOB> CostDataByLevel(int level) const;
    std::optional<EarnDOB> EarnDataByLevel(int level) const;
    std::optional<OfflineDOB> OfflineDataByLevel(int level) const;
    std::optional<RewardDOB> RewardDataByLevel(int level) const;

    // Cost + owned units of the race x IncPerUnit (SaveGameData.beastOwned for Melee,
    // humanOwned for Ranger); any other race pays Cost.
    std::optional<int64_t> GetCostOfUnit(int level, Entity::Race race) const;
    // GetCostOfUnit at the level being played.
    std::optional<int64_t> GetPriceOfUnit(Entity::Race race) const;
    // A uniform draw in [WinMin, WinMax) (equal bounds: WinMin) of the level being
    // played, from the shared generator; logs "Reward for level {0}: {1}".
    std::optional<int64_t> GetGemWinForLevel() const;
    std::optional<int64_t> GetGemLoseForLevel() const;
    // A uniform draw between the Melee and Ranger prices (either when equal) times the
    // level's Multiply, from a fresh generator.
    std::optional<int64_t> GetLuckyRewardGem() const;
    // GemPerMinute of the level being played; none when it is not a 32-bit decimal.
    std::optional<int64_t> GetOfflineGem() const;

    // The rules above on given values, for callers and tests that hold the inputs.
    static int64_t PriceOf(const CostDOB& row, Entity::Race race, int beastOwned, int humanOwned);
    static int64_t LuckyRewardOf(int64_t meleePrice, int64_t rangerPrice, int multiply, engine::Rng& rng);
    static std::optional<int32_t> ParseGemPerMinute(std::string_view text);

private:
    void TakeSheets();
    // The "Earn" row of the level being played, logged; none (with a warning) when missing.
    std::optional<EarnDOB> CurrentEarnRow() const;

    std::optional<Lib::Gridlo::GDLAsset> _dataAsset;
    std::vector<CostDOB> _costDB;
    std::vector<EarnDOB> _earnDB;
    std::vector<OfflineDOB> _offlineDB;
    std::vector<RewardDOB> _rewardDB;
};

}  // namespace Puzzle::Data
