/*
 * Turns the economy sheets into gem amounts for the level being played. Construction takes the
 * sheets of an asset into row vectors; the lookups by level search those, and prices, earnings and
 * rewards are worked out from the row found. Unit prices also depend on the owned counts in the
 * save, so the price at one level moves as those counts change. A missing row travels up as an
 * empty optional, with a warning logged for earnings, the lucky reward and the offline rate.
 */
#include "game/data/tables/gem_manager.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"
#include "game/data/tables/data_resources.h"
#include "game/data/tables/money.h"
#include "game/data/tables/table_asset_loader.h"
#include "game/data/tables/table_lookup.h"

namespace Puzzle::Data {

GemManager::GemManager()
    : GemManager(
          TableAssetLoader::Load(DATA_RESOURCES::GEM_GDL_ASSET, Consts::GameConfig::Instance().customGemConfig)) {}

GemManager::GemManager(std::optional<Lib::Gridlo::GDLAsset> asset) : _dataAsset(std::move(asset)) { TakeSheets(); }

GemManager& GemManager::Instance() { return engine::Engine::Current().Service<GemManager>(); }

void GemManager::TakeSheets() {
    // Without an asset the vectors stay empty, so lookups by level find no row and the amounts
    // come back as none.
    if (!_dataAsset) return;
    _costDB = _dataAsset->GetSheet<CostDOB>("Cost");
    _earnDB = _dataAsset->GetSheet<EarnDOB>("Earn");
    _offlineDB = _dataAsset->GetSheet<OfflineDOB>("Offline");
    _rewardDB = _dataAsset->GetSheet<RewardDOB>("Reward");
}

std::optional<CostDOB> GemManager::CostDataByLevel(int level) const { return FindByLevel(_costDB, level); }
std::optional<EarnDOB> GemManager::EarnDataByLevel(int level) const { return FindByLevel(_earnDB, level); }
std::optional<OfflineDOB> GemManager::OfflineDataByLevel(int level) const { return FindByLevel(_offlineDB, level); }
std::optional<RewardDOB> GemManager::RewardDataByLevel(int level) const { return FindByLevel(_rewardDB, level); }

int64_t GemManager::PriceOf(const CostDOB& row, Entity::Race race, int beastOwned, int humanOwned) {
    // 32-bit factors cannot overflow a 64-bit product; the sum is still guarded.
    switch (race) {
        // With Cost 10, IncPerUnit 5 and 3 owned, the price is 10 + 3 * 5 = 25. The cast widens
        // before the multiplication; without it the product would be computed in int and could
        // overflow.
        case Entity::Race::Melee: return SaturatingAdd(row.Cost, static_cast<int64_t>(beastOwned) * row.IncPerUnit);
        case Entity::Race::Ranger: return SaturatingAdd(row.Cost, static_cast<int64_t>(humanOwned) * row.IncPerUnit);
        default: return row.Cost;
    }
}

std::optional<int64_t> GemManager::GetCostOfUnit(int level, Entity::Race race) const {
    const auto row = CostDataByLevel(level);
    if (!row) return std::nullopt;
    const SaveGameData& save = DataManager::Instance().SaveGameData;
    return PriceOf(*row, race, save.beastOwned, save.humanOwned);
}

std::optional<int64_t> GemManager::GetPriceOfUnit(Entity::Race race) const {
    return GetCostOfUnit(CurrentLevelNumber(), race);
}

std::optional<EarnDOB> GemManager::CurrentEarnRow() const {
    const int level = CurrentLevelNumber();
    const auto row = EarnDataByLevel(level);
    if (!row) {
        engine::Debug::LogWarning(fmt::format("[Tables] No \"Earn\" row for level {0}", level));
        return std::nullopt;
    }
    engine::Debug::Log(fmt::format("Reward for level {0}: {1}", level, row->ToString()));
    return row;
}

std::optional<int64_t> GemManager::GetGemWinForLevel() const {
    const auto row = CurrentEarnRow();
    if (!row) return std::nullopt;
    return DrawEarning(row->WinMin, row->WinMax);
}

std::optional<int64_t> GemManager::GetGemLoseForLevel() const {
    const auto row = CurrentEarnRow();
    if (!row) return std::nullopt;
    return DrawEarning(row->LoseMin, row->LoseMax);
}

// With prices 25 and 10 the span is 15, so the base is 10 plus an offset below 15, at most 24; a
// multiplier of 3 then gives 30 to 72. The order of the two prices does not matter.
int64_t GemManager::LuckyRewardOf(int64_t meleePrice, int64_t rangerPrice, int multiply, engine::Rng& rng) {
    int64_t base = meleePrice;
    // Equal prices would give a span of 0, which leaves nothing to draw from, so the price is used
    // as it is.
    if (meleePrice != rangerPrice) {
        const int64_t low = std::min(meleePrice, rangerPrice);
        const int64_t high = std::max(meleePrice, rangerPrice);
        // The span of two 64-bit values fits in 64 unsigned bits.
        const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
        // Added as unsigned, where wrapping is defined, so a negative low price still lands on the
        // right signed value.
        base = static_cast<int64_t>(static_cast<uint64_t>(low) + rng.Below(span));
    }
    return SaturatingMul(base, multiply);
}

std::optional<int64_t> GemManager::GetLuckyRewardGem() const {
    const int level = CurrentLevelNumber();
    const auto row = RewardDataByLevel(level);
    const auto melee = GetPriceOfUnit(Entity::Race::Melee);
    const auto ranger = GetPriceOfUnit(Entity::Race::Ranger);
    // Both prices come from the same "Cost" row, so they are present or absent together; the
    // "Reward" row can be missing separately.
    if (!row || !melee || !ranger) {
        engine::Debug::LogWarning(fmt::format("[Tables] No \"Reward\" or \"Cost\" row for level {0}", level));
        return std::nullopt;
    }
    engine::Rng rng = engine::Random::Fresh();
    return LuckyRewardOf(*melee, *ranger, row->Multiply, rng);
}

std::optional<int32_t> GemManager::ParseGemPerMinute(std::string_view text) {
    int32_t value = 0;
    // from_chars stops at the first character that does not fit, so the end check is what rejects
    // trailing text: "12" gives 12, while "12.5" stops at the point and gives none. A leading
    // space or plus sign also fails, a minus sign is accepted, and a number beyond 32 bits reports
    // an error.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int64_t> GemManager::GetOfflineGem() const {
    const int level = CurrentLevelNumber();
    const auto row = OfflineDataByLevel(level);
    if (!row) {
        engine::Debug::LogWarning(fmt::format("[Tables] No \"Offline\" row for level {0}", level));
        return std::nullopt;
    }
    const auto rate = ParseGemPerMinute(row->GemPerMinute);
    if (!rate)
        engine::Debug::LogError(
            fmt::format("[Tables] GemPerMinute of level {0} is not a whole number: '{1}'", level, row->GemPerMinute));
    return rate;
}

}  // namespace Puzzle::Data
