// The designers' table path (`kestrel data build`) from any CSV text: the sheet parser,
// the build of an asset from its source folder, the built text read back by the game's
// sheet-data library and converters, the table managers' look-ups and the table check.
// The first byte picks which shipped sheet the rest replaces; the other sheets stay as
// shipped. Nothing may crash, and:
//   - a parsed sheet writes back to a text that parses to the same cells;
//   - a built asset's text reads back as the same JSON (the shipped files are that text);
//   - every enemy slot the game accepts names a Melee or a Ranger unit.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "game/data/gdl/gdl_asset.h"
#include "game/data/tables/boss_gdl.h"
#include "game/data/tables/gem_manager.h"
#include "game/data/tables/level_manager.h"
#include "game/data/tables/sheet_csv.h"
#include "game/data/tables/table_asset_source.h"
#include "game/data/tables/table_check.h"
#include "game/data/tables/table_rows.h"
#include "tests/fuzz/fuzz_check.h"

namespace fs = std::filesystem;
using kestrel::fuzz::Check;
using Puzzle::Data::SheetCsv;
using Puzzle::Data::TableAssetSource;

namespace {

struct Sheet {
    const char* asset;
    const char* name;
};
constexpr Sheet kSheets[] = {{"LevelGDL", "Level"},     {"KestrelGDL", "Cost"},   {"KestrelGDL", "Earn"},
                             {"KestrelGDL", "Offline"}, {"KestrelGDL", "Reward"}, {"BossGDL", "Boss"},
                             {"BossGDL", "Earn"}};
constexpr size_t kSheetCount = sizeof(kSheets) / sizeof(kSheets[0]);

std::unique_ptr<engine::Engine> g_engine;
fs::path g_root;  // a copy of the shipped sheets, in memory where the machine allows

std::string ReadFile(const fs::path& file);
void WriteFile(const fs::path& file, std::string_view text);

// The shipped sheets cut to their first levels (a dozen rows run as many paths as a
// hundred, and far faster), with their assets built from them.
fs::path MakeRoot() {
    constexpr int kLastLevel = 12;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path root = base / ("kestrel-fuzz-sheets-" + std::to_string(::getpid()));
    fs::remove_all(root, ec);
    const fs::path shipped = fs::path(KESTREL_SOURCE_CONTENT_DIR) / TableAssetSource::SHEETS_FOLDER;
    for (const auto& entry : fs::recursive_directory_iterator(shipped, ec)) {
        if (!entry.is_regular_file()) continue;
        const fs::path to = root / TableAssetSource::SHEETS_FOLDER / fs::relative(entry.path(), shipped);
        fs::create_directories(to.parent_path(), ec);
        std::string text = ReadFile(entry.path());
        if (entry.path().extension() == ".csv") {
            auto lines = SheetCsv::Parse(text);
            Check(lines.ok() && !lines->empty(), "a shipped sheet does not parse", entry.path().string());
            std::vector<SheetCsv::Line> kept{lines->front()};
            for (size_t i = 1; i < lines->size(); ++i)
                if (const auto& line = (*lines)[i]; !line.empty() && std::atoi(line[0].c_str()) <= kLastLevel)
                    kept.push_back(line);
            text = SheetCsv::Write(kept);
        }
        WriteFile(to, text);
    }
    const auto report = TableAssetSource::BuildAll(root, true);
    Check(report.ok() && report.written.size() == 3, "the cut sheets do not build");
    return root;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void CsvRoundTrip(std::string_view text) {
    const auto lines = SheetCsv::Parse(text);
    if (!lines) return;
    const std::string written = SheetCsv::Write(*lines);
    const auto again = SheetCsv::Parse(written);
    Check(again.ok(), "a written sheet does not parse", written);
    Check(*again == *lines, "a sheet changes through a write", written);
}

// The game's view of one built asset: its own loader, then every look-up a level asks.
void Lookups(const char* asset, Lib::Gridlo::GDLAsset built) {
    constexpr int probes[] = {std::numeric_limits<int>::min(), -1, 0, 1, 2, 10, 100, 101,
                              std::numeric_limits<int>::max()};
    const std::string name = asset;
    if (name == "LevelGDL") {
        const Puzzle::Data::LevelManager levels(std::move(built));
        for (int lv : probes) (void)levels.GetLevelData(lv);
        // A slot may name a level the catalogue lacks: the battle controller skips it.
        for (const auto& row : levels.LevelDB())
            for (const std::string& slot : row.ToList())
                if (auto unit = Puzzle::Data::LevelDOB::ParseSlot(slot))
                    Check(unit->race == Puzzle::Entity::Race::Melee || unit->race == Puzzle::Entity::Race::Ranger,
                          "an enemy slot names a race that cannot be bought", slot);
    } else if (name == "KestrelGDL") {
        const Puzzle::Data::GemManager gems(std::move(built));
        for (int lv : probes) {
            (void)gems.EarnDataByLevel(lv);
            (void)gems.OfflineDataByLevel(lv);
            (void)gems.RewardDataByLevel(lv);
            if (auto cost = gems.CostDataByLevel(lv))
                for (int owned : {0, 1, std::numeric_limits<int>::max()})
                    for (auto race : {Puzzle::Entity::Race::Melee, Puzzle::Entity::Race::Ranger})
                        (void)Puzzle::Data::GemManager::PriceOf(*cost, race, owned, owned);
        }
        for (const auto& row : gems.OfflineDB()) (void)Puzzle::Data::GemManager::ParseGemPerMinute(row.GemPerMinute);
    } else {
        const Puzzle::Data::BossGdl bosses(std::move(built));
        for (int lv : probes) {
            (void)bosses.CheckBoss(lv);
            (void)bosses.GetBossData(lv);
            (void)bosses.EarnDataByLevel(lv);
        }
        for (int lv : bosses.BossLevels()) (void)bosses.GetBossData(lv);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrel::fuzz::QuietLog();
    g_engine = std::make_unique<engine::Engine>();
    Puzzle::Data::TableRows::Register();
    g_root = MakeRoot();
    // libFuzzer ends a bounded run through exit(); the folder goes with it.
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Sheet& sheet = kSheets[data[0] % kSheetCount];
    const std::string_view csv(reinterpret_cast<const char*>(data) + 1, size - 1);
    CsvRoundTrip(csv);

    const fs::path sheetFile =
        g_root / TableAssetSource::SHEETS_FOLDER / sheet.asset / (std::string(sheet.name) + ".csv");
    const std::string shipped = ReadFile(sheetFile);
    WriteFile(sheetFile, csv);
    const auto built = TableAssetSource::Build(g_root, sheet.asset);
    if (built) {
        const std::string text = TableAssetSource::Format(*built);
        const auto reread = nlohmann::ordered_json::parse(text, nullptr, false);
        Check(!reread.is_discarded() && reread == *built, "a built asset does not read back as itself", text);

        if (auto asset = Lib::Gridlo::GDLAsset::FromJson(nlohmann::json::parse(text)); asset) {
            asset->Init();
            Lookups(sheet.asset, std::move(*asset));
        }
        // The designers' check over the whole content folder with this asset in it.
        const fs::path assetFile = g_root / (std::string(sheet.asset) + ".json");
        const std::string shippedAsset = ReadFile(assetFile);
        WriteFile(assetFile, text);
        const fs::path previous = engine::Resources::Root();
        engine::Resources::SetRoot(g_root);
        (void)Puzzle::Data::TableCheck::Run();
        engine::Resources::SetRoot(previous);
        WriteFile(assetFile, shippedAsset);
    }
    WriteFile(sheetFile, shipped);
    return 0;
}
