/*
 * Collects, as lines of text, what is wrong with the table sheets, the assets built from them and
 * the way the tables fit together. Run first checks the sheets and compares them with the assets,
 * then loads each asset through LoadChecked, and finally builds the table managers and compares
 * their levels. All helpers append to one shared fault list and carry on, so a single run reports
 * as much as it can. The level count of the level table is the measure for the other tables.
 */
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
#include "game/data/tables/sheet_check.h"
#include "engine/content/resources.h"
#include "game/data/tables/table_asset_source.h"
#include "game/data/tables/table_asset_loader.h"
#include "game/data/tables/table_rows.h"

namespace Puzzle::Data {
namespace {

using Lib::Gridlo::GDLAsset;
using Faults = std::vector<std::string>;

// Pairs a sheet name with the C++ row type it must have; CheckAsset compares that type with the
// one registered under the descriptor's class name.
struct ExpectedSheet {
    const char* name;
    std::type_index type;
};

// "1-3, 7" for {1, 2, 3, 7}.
std::string Ranges(const std::vector<int>& levels) {
    // Needs ascending input, since a run grows only while the next value is exactly one higher.
    // For {4, 5, 9} the first pass stops at 5 and adds "4-5", the second adds ", 9". A repeated
    // value ends a run: {3, 3} gives "3, 3".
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

// Descriptors, sheets present, and every cell against its column.
void CheckAsset(const GDLAsset& asset, const std::string& assetName, const std::vector<ExpectedSheet>& expected,
                bool current, Faults& faults) {
    const auto& registry = Lib::Gridlo::GDLRowRegistry::Instance();
    for (const ExpectedSheet& sheet : expected) {
        const Lib::Gridlo::GDLSheetDesc* desc = nullptr;
        // The loop does not stop at a match, so of two descriptors with the same name the later
        // one is checked.
        for (const auto& d : asset._sheets)
            if (d.SheetName() == sheet.name) desc = &d;
        if (!desc) {
            faults.push_back(fmt::format("{}: no descriptor for sheet \"{}\"", assetName, sheet.name));
            continue;
        }
        const auto* rowType = registry.Find(desc->TargetClass());
        // Compares the registered type and not only the name: a "Cost" sheet that names "EarnDOB"
        // is a known type but still a fault.
        if (!rowType || rowType->Type() != sheet.type)
            faults.push_back(fmt::format("{}: sheet \"{}\" names row type '{}', which is not its row type", assetName,
                                         sheet.name, desc->TargetClass()));
        // HasCachedData is tested first because the look-up dereferences the cached data.
        if (!asset.HasCachedData() || asset.CachedData()->find(sheet.name) == asset.CachedData()->end())
            faults.push_back(fmt::format("{}: sheet \"{}\" is missing", assetName, sheet.name));
    }

    if (current) return;  // the sheets it was built from were checked cell by cell
    // Rows with no current sheet behind them: the same rules, by their place in the asset.
    const auto parsed = engine::ParseOrderedJson(asset._cachedJsonData, Lib::Gridlo::kSheetLimits);
    if (!parsed || !parsed->is_object()) {
        faults.push_back(assetName + ": the sheet data " + (parsed ? "is not a JSON object" : parsed.error()));
        return;
    }
    const nlohmann::ordered_json& data = *parsed;
    for (const auto& desc : asset._sheets) {
        const auto it = data.find(desc.SheetName());
        // CheckTable needs a known row type and an array of rows; other sheets are passed over
        // here. For expected sheets, a wrong type or an absent sheet has been reported above.
        if (!registry.Find(desc.TargetClass()) || it == data.end() || !it->is_array()) continue;
        SheetCheck::Table table;
        table.asset = assetName;
        table.sheet = desc.SheetName();
        table.rowType = desc.TargetClass();
        // Marks the rows as coming from the asset, where `numbers` holds entry positions and not
        // lines of a CSV file.
        table.fromSheet = false;
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& row = (*it)[i];
            if (!row.is_object()) {
                faults.push_back(
                    fmt::format("{}.json sheet {}, entry {}: not an object", assetName, desc.SheetName(), i + 1));
                continue;
            }
            // Starts as wide as the columns known so far, so a column this row lacks stays an
            // empty cell.
            std::vector<std::string> cells(table.headers.size());
            for (const auto& [name, cell] : row.items()) {
                auto at = std::find(table.headers.begin(), table.headers.end(), name);
                if (at == table.headers.end()) {
                    table.headers.push_back(name);
                    // JSON rows may differ in their keys, but the table must stay rectangular. If
                    // the first row has only Lv and the second adds Cost, the first row's cells
                    // grow from one to two, the new one empty.
                    for (auto& earlier : table.rows) earlier.resize(table.headers.size());
                    cells.resize(table.headers.size());
                    // push_back may have moved the headers and invalidated `at`, so it is set
                    // again before it is used as an index.
                    at = table.headers.end() - 1;
                }
                // String cells go in without quotes; other values go in as their JSON text, so 12
                // becomes "12".
                cells[static_cast<size_t>(at - table.headers.begin())] =
                    cell.is_string() ? cell.get<std::string>() : cell.dump();
            }
            table.rows.push_back(std::move(cells));
            // Numbers follow the place in the asset and not in `table.rows`: when entry 2 is not
            // an object, entry 3 is the second row but keeps number 3.
            table.numbers.push_back(static_cast<int>(i) + 1);
        }
        const auto found = SheetCheck::CheckTable(table);
        faults.insert(faults.end(), found.begin(), found.end());
    }
}

template <class Row>
void CheckLevels(const std::vector<Row>& rows, const std::string& where, int levels, Faults& faults) {
    // Counts the rows per level. The map is ordered, so `repeated` comes out ascending as Ranges
    // needs. Rows with Lv 1, 2, 2, 4 and `levels` 4 give missing {3} and repeated {2}; with
    // `levels` 0 nothing can be missing. Levels outside 1 to `levels` are no fault here.
    std::map<int, int> seen;
    for (const Row& row : rows) ++seen[row.Lv];
    std::vector<int> missing, repeated;
    for (int lv = 1; lv <= levels; ++lv)
        if (!seen.count(lv)) missing.push_back(lv);
    for (const auto& [lv, count] : seen)
        if (count > 1) repeated.push_back(lv);
    if (!missing.empty()) faults.push_back(fmt::format("{}: no row for level {}", where, Ranges(missing)));
    if (!repeated.empty())
        faults.push_back(
            fmt::format("{}: more than one row for level {} (only the first is read)", where, Ranges(repeated)));
}

void CheckBosses(const BossGdl& bosses, int levels, Faults& faults) {
    // One fault per row, not a range. With no levels at all, each boss row is out of range.
    for (const BossDOB& row : bosses.BossDB())
        if (row.Lv < 1 || row.Lv > levels)
            faults.push_back(
                fmt::format("BossGDL \"Boss\" level {}: there is no such level (1 to {})", row.Lv, levels));
    std::vector<int> bossLevels = bosses.BossLevels();
    // Sorted on a copy because Ranges needs ascending levels.
    std::sort(bossLevels.begin(), bossLevels.end());
    std::vector<int> missing;
    for (int lv : bossLevels)
        if (!bosses.EarnDataByLevel(lv)) missing.push_back(lv);
    if (!missing.empty()) faults.push_back(fmt::format("BossGDL \"Earn\": no row for boss level {}", Ranges(missing)));
}

std::optional<GDLAsset> LoadChecked(const char* name, const std::vector<ExpectedSheet>& expected,
                                    const std::vector<std::string>& current, Faults& faults) {
    // The empty override keeps the resource's own JSON, so what is checked is the asset as stored.
    auto asset = TableAssetLoader::Load(name, "");
    if (!asset) faults.push_back(fmt::format("{}: the asset is missing or unreadable", name));
    else CheckAsset(*asset, name, expected, std::find(current.begin(), current.end(), name) != current.end(), faults);
    return asset;
}

}  // namespace

TableCheck::Report TableCheck::Run() {
    // Must come before the assets are loaded and checked, since CheckAsset looks the row types up
    // in the registry.
    TableRows::Register();
    Report report;
    Faults& faults = report.faults;

    // The sheets, cell by cell where a designer finds them; an asset built from them
    // (current) needs no second look at its cells.
    const auto root = engine::Resources::Root();
    // This assigns the whole list and so has to stay the first step that yields faults; a fault
    // added earlier would be lost.
    faults = SheetCheck::RunSheets(root);
    // Without `write` the build only compares, so a check leaves the content folder unchanged.
    const auto sources = TableAssetSource::BuildAll(root, /*write=*/false);
    std::vector<std::string> current;
    for (const std::string& name : TableAssetSource::AssetNames(root)) {
        // A stale asset is reported here and stays out of `current`, so CheckAsset later goes
        // through the rows it really holds.
        if (std::find(sources.stale.begin(), sources.stale.end(), name) != sources.stale.end())
            faults.push_back(
                fmt::format("{}.json is out of date with content/sheets/{}/; run kestrel data build", name, name));
        else current.push_back(name);
    }
    for (const std::string& error : sources.errors) faults.push_back(error);

    auto gemAsset = LoadChecked(DATA_RESOURCES::GEM_GDL_ASSET,
                                {{"Cost", typeid(CostDOB)},
                                 {"Earn", typeid(EarnDOB)},
                                 {"Offline", typeid(OfflineDOB)},
                                 {"Reward", typeid(RewardDOB)}},
                                current, faults);
    auto levelAsset = LoadChecked(DATA_RESOURCES::LEVEL_GDL_ASSET, {{"Level", typeid(LevelDOB)}}, current, faults);
    auto bossAsset = LoadChecked(DATA_RESOURCES::BOSS_GDL_ASSET, {{"Boss", typeid(BossDOB)}, {"Earn", typeid(EarnDOB)}},
                                 current, faults);

    // The assets are moved into the managers only after LoadChecked has finished with them. An
    // asset that failed to load is passed on as an empty optional.
    const GemManager gems(std::move(gemAsset));
    const LevelManager levels(std::move(levelAsset));
    const BossGdl bosses(std::move(bossAsset));

    // Taken before the CheckLevels calls, which all use this number as the highest level that
    // needs a row.
    report.levels = levels.NumberLevel();
    report.bossLevels = static_cast<int>(bosses.BossLevels().size());
    if (report.levels == 0) faults.push_back("LevelGDL \"Level\": no levels");

    CheckLevels(levels.LevelDB(), "LevelGDL \"Level\"", report.levels, faults);
    CheckLevels(gems.CostDB(), "KestrelGDL \"Cost\"", report.levels, faults);
    CheckLevels(gems.EarnDB(), "KestrelGDL \"Earn\"", report.levels, faults);
    CheckLevels(gems.OfflineDB(), "KestrelGDL \"Offline\"", report.levels, faults);
    CheckLevels(gems.RewardDB(), "KestrelGDL \"Reward\"", report.levels, faults);
    CheckLevels(bosses.BossDB(), "BossGDL \"Boss\"", 0, faults);  // duplicates only

    CheckBosses(bosses, report.levels, faults);
    return report;
}

}  // namespace Puzzle::Data
