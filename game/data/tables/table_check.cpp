#include "game/data/tables/table_check.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <typeindex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/common/const.h"
#include "game/data/gdl/gdl_sheet_limits.h"
#include "game/data/gdl/gdl_text_parse.h"
#include "game/data/gdl/gdl_row_registry.h"
#include "game/data/tables/boss_gdl.h"
#include "game/data/tables/data_resources.h"
#include "game/data/tables/gem_manager.h"
#include "game/data/tables/level_manager.h"
#include "game/data/tables/table_asset_loader.h"
#include "game/data/tables/table_rows.h"

namespace Puzzle::Data {
namespace {

using Lib::Gridlo::GDLAsset;
using Faults = std::vector<std::string>;

struct ExpectedSheet {
    const char* name;
    std::type_index type;
};

// "1-3, 7" for {1, 2, 3, 7}.
std::string Ranges(const std::vector<int>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size();) {
        size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += j == i ? std::to_string(levels[i]) : fmt::format("{}-{}", levels[i], levels[j]);
        i = j + 1;
    }
    return text;
}

// Whether the game's converter reads the text as a value rather than falling back to
// the column's default. Same parsing rules as the converter itself.
bool CellConverts(std::string_view text, const Lib::Gridlo::GDLType& type) {
    namespace detail = Lib::Gridlo::detail;
    using Kind = Lib::Gridlo::GDLTypeKind;
    if (text.empty()) return true;
    switch (type.kind) {
        case Kind::String: return true;
        case Kind::Bool: return detail::ParseBool(text).has_value();
        case Kind::Single:
        case Kind::Double: return detail::ParseFloating(text, type.kind).has_value();
        case Kind::Enum: return detail::ParseEnum(text, type, false).has_value();
        case Kind::List:
            for (size_t start = 0;;) {
                const size_t comma = text.find(',', start);
                if (!CellConverts(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start),
                                  *type.element))
                    return false;
                if (comma == std::string_view::npos) return true;
                start = comma + 1;
            }
        case Kind::Unsupported: return false;
        default: return detail::IsIntegerKind(type.kind) && detail::ParseInteger(text, type.kind).has_value();
    }
}

std::string CellText(const nlohmann::ordered_json& cell) {
    return cell.is_string() ? cell.get<std::string>() : cell.dump();
}

// Descriptors, sheets present, and every cell against its column.
void CheckAsset(const GDLAsset& asset, const std::string& assetName, const std::vector<ExpectedSheet>& expected,
                Faults& faults) {
    const auto& registry = Lib::Gridlo::GDLRowRegistry::Instance();
    for (const ExpectedSheet& sheet : expected) {
        const Lib::Gridlo::GDLSheetDesc* desc = nullptr;
        for (const auto& d : asset._sheets)
            if (d.SheetName() == sheet.name) desc = &d;
        if (!desc) {
            faults.push_back(fmt::format("{}: no descriptor for sheet \"{}\"", assetName, sheet.name));
            continue;
        }
        const auto* rowType = registry.Find(desc->TargetClass());
        if (!rowType || rowType->Type() != sheet.type)
            faults.push_back(fmt::format("{}: sheet \"{}\" names row type '{}', which is not its row type", assetName,
                                         sheet.name, desc->TargetClass()));
        if (!asset.HasCachedData() || asset.CachedData()->find(sheet.name) == asset.CachedData()->end())
            faults.push_back(fmt::format("{}: sheet \"{}\" is missing", assetName, sheet.name));
    }

    const auto parsed = engine::ParseOrderedJson(asset._cachedJsonData, Lib::Gridlo::kSheetLimits);
    if (!parsed || !parsed->is_object()) {
        faults.push_back(assetName + ": the sheet data " + (parsed ? "is not a JSON object" : parsed.error()));
        return;
    }
    const nlohmann::ordered_json& data = *parsed;
    for (const auto& desc : asset._sheets) {
        const auto* rowType = registry.Find(desc.TargetClass());
        const auto it = data.find(desc.SheetName());
        if (!rowType || it == data.end() || !it->is_array()) continue;
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& row = (*it)[i];
            if (!row.is_object()) {
                faults.push_back(fmt::format("{} \"{}\" row {}: not an object", assetName, desc.SheetName(), i + 1));
                continue;
            }
            for (const auto& [name, cell] : row.items()) {
                const Lib::Gridlo::GDLColumn* column = nullptr;
                for (const auto& c : rowType->Columns())
                    if (c.name == name) column = &c;
                if (!column) {
                    faults.push_back(fmt::format("{} \"{}\" row {}: no column \"{}\"", assetName, desc.SheetName(),
                                                 i + 1, name));
                    continue;
                }
                const std::string text = CellText(cell);
                if (!CellConverts(text, *column->type))
                    faults.push_back(fmt::format("{} \"{}\" row {}: \"{}\" = '{}' is not a {}", assetName,
                                                 desc.SheetName(), i + 1, name, text, column->type->name));
            }
        }
    }
}

template <class Row>
void CheckLevels(const std::vector<Row>& rows, const std::string& where, int levels, Faults& faults) {
    std::map<int, int> seen;
    for (const Row& row : rows) ++seen[row.Lv];
    std::vector<int> missing, repeated;
    for (int lv = 1; lv <= levels; ++lv)
        if (!seen.count(lv)) missing.push_back(lv);
    for (const auto& [lv, count] : seen)
        if (count > 1) repeated.push_back(lv);
    if (!missing.empty()) faults.push_back(fmt::format("{}: no row for level {}", where, Ranges(missing)));
    if (!repeated.empty())
        faults.push_back(fmt::format("{}: more than one row for level {} (only the first is read)", where,
                                     Ranges(repeated)));
}

void CheckEarn(const std::vector<EarnDOB>& rows, const std::string& where, Faults& faults) {
    for (const EarnDOB& row : rows) {
        if (row.WinMin > row.WinMax || row.LoseMin > row.LoseMax)
            faults.push_back(fmt::format("{} level {}: a range ends below its start", where, row.Lv));
        if (row.WinMin < 0 || row.LoseMin < 0)
            faults.push_back(fmt::format("{} level {}: a range pays less than nothing", where, row.Lv));
    }
}

void CheckFormations(const std::vector<LevelDOB>& rows, Faults& faults) {
    for (const LevelDOB& row : rows) {
        const auto slots = row.ToList();
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].empty()) continue;
            const auto unit = LevelDOB::ParseSlot(slots[i]);
            if (!unit || unit->level < 0 || unit->level >= CONST::MAX_UNIT_LEVEL)
                faults.push_back(fmt::format("LevelGDL \"Level\" level {}: slot {} '{}' names no unit of level 0 to {}",
                                             row.Lv, i + 1, slots[i], CONST::MAX_UNIT_LEVEL - 1));
        }
    }
}

void CheckBosses(const BossGdl& bosses, int levels, Faults& faults) {
    for (const BossDOB& row : bosses.BossDB()) {
        if (row.C < 0 || row.C > BossGdl::MAX_BOSSES)
            faults.push_back(fmt::format("BossGDL \"Boss\" level {}: C = {}; a row holds 0 to {} bosses", row.Lv, row.C,
                                         BossGdl::MAX_BOSSES));
        if (row.Lv < 1 || row.Lv > levels)
            faults.push_back(fmt::format("BossGDL \"Boss\" level {}: there is no such level (1 to {})", row.Lv, levels));
        for (int id = 0; id < std::min(row.C, BossGdl::MAX_BOSSES); ++id) {
            const BossData boss = *row.GetBossData(id);
            if (boss.id < 1 || boss.position < 1 || boss.position > 15 || boss.health <= 0)
                faults.push_back(fmt::format("BossGDL \"Boss\" level {}: boss {} needs an id, a slot 1-15 and health",
                                             row.Lv, id + 1));
        }
    }
    std::vector<int> bossLevels = bosses.BossLevels();
    std::sort(bossLevels.begin(), bossLevels.end());
    std::vector<int> missing;
    for (int lv : bossLevels)
        if (!bosses.EarnDataByLevel(lv)) missing.push_back(lv);
    if (!missing.empty()) faults.push_back(fmt::format("BossGDL \"Earn\": no row for boss level {}", Ranges(missing)));
}

std::optional<GDLAsset> LoadChecked(const char* name, const std::vector<ExpectedSheet>& expected, Faults& faults) {
    auto asset = TableAssetLoader::Load(name, "");
    if (!asset) faults.push_back(fmt::format("{}: the asset is missing or unreadable", name));
    else CheckAsset(*asset, name, expected, faults);
    return asset;
}

}  // namespace

TableCheck::Report TableCheck::Run() {
    TableRows::Register();
    Report report;
    Faults& faults = report.faults;

    auto gemAsset = LoadChecked(DATA_RESOURCES::GEM_GDL_ASSET,
                                {{"Cost", typeid(CostDOB)}, {"Earn", typeid(EarnDOB)}, {"Offline", typeid(OfflineDOB)},
                                 {"Reward", typeid(RewardDOB)}},
                                faults);
    auto levelAsset = LoadChecked(DATA_RESOURCES::LEVEL_GDL_ASSET, {{"Level", typeid(LevelDOB)}}, faults);
    auto bossAsset =
        LoadChecked(DATA_RESOURCES::BOSS_GDL_ASSET, {{"Boss", typeid(BossDOB)}, {"Earn", typeid(EarnDOB)}}, faults);

    const GemManager gems(std::move(gemAsset));
    const LevelManager levels(std::move(levelAsset));
    const BossGdl bosses(std::move(bossAsset));

    report.levels = levels.NumberLevel();
    report.bossLevels = static_cast<int>(bosses.BossLevels().size());
    if (report.levels == 0) faults.push_back("LevelGDL \"Level\": no levels");

    CheckLevels(levels.LevelDB(), "LevelGDL \"Level\"", report.levels, faults);
    CheckLevels(gems.CostDB(), "KestrelGDL \"Cost\"", report.levels, faults);
    CheckLevels(gems.EarnDB(), "KestrelGDL \"Earn\"", report.levels, faults);
    CheckLevels(gems.OfflineDB(), "KestrelGDL \"Offline\"", report.levels, faults);
    CheckLevels(gems.RewardDB(), "KestrelGDL \"Reward\"", report.levels, faults);
    CheckLevels(bosses.BossDB(), "BossGDL \"Boss\"", 0, faults);  // duplicates only

    CheckEarn(gems.EarnDB(), "KestrelGDL \"Earn\"", faults);
    CheckEarn(bosses.BossEarnDB(), "BossGDL \"Earn\"", faults);
    for (const OfflineDOB& row : gems.OfflineDB())
        if (!GemManager::ParseGemPerMinute(row.GemPerMinute))
            faults.push_back(fmt::format("KestrelGDL \"Offline\" level {}: GemPerMinute '{}' is not a whole number",
                                         row.Lv, row.GemPerMinute));
    CheckFormations(levels.LevelDB(), faults);
    CheckBosses(bosses, report.levels, faults);
    return report;
}

}  // namespace Puzzle::Data
