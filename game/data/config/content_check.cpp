/*
 * Looks through the units, the maps and the tuning file in turn and collects what is wrong as
 * lines of text; an empty result means no fault was found. The checks append to one shared list
 * and carry on, so a single run can report many faults. Units and maps are tested for loading and
 * for being an object or array, while the tuning file goes through GameConfig's own reader.
 */
#include "game/data/config/content_check.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "game/common/const.h"
#include "game/data/config/game_config.h"

namespace Consts {
namespace {

namespace fs = std::filesystem;
using Faults = std::vector<std::string>;

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void CheckObject(const std::string& asset, Faults& faults, bool list = false) {
    const auto json = engine::Resources::TryLoad(asset);
    if (!json) faults.push_back(fmt::format("{}.json: {}", asset, json.error()));
    else if (list ? !json->is_array() : !json->is_object())
        faults.push_back(fmt::format("{}.json: not a JSON {}", asset, list ? "array" : "object"));
}

void CheckUnits(const fs::path& root, Faults& faults) {
    // Returning here gives one line in place of 24: eleven levels and a stat list for each of two
    // races.
    if (!IsFolder(root / "Units")) {
        faults.push_back("Units/: the folder is missing; the game would have no units to buy or fight");
        return;
    }
    for (const char* race : {"Melee", "Ranger"}) {
        // File names count levels from 1 ("Melee 1" to "Melee 11"), while unit levels in the game
        // run from 0 to 10.
        for (int level = 1; level <= CONST::MAX_UNIT_LEVEL; ++level)
            CheckObject(fmt::format("Units/{} {}", race, level), faults);
        CheckObject(fmt::format("Units/{}Stat", race), faults, /*list=*/true);
    }
}

void CheckMaps(const fs::path& root, Faults& faults) {
    if (!IsFolder(root / "Map")) {
        faults.push_back("Map/: the folder is missing; the battlefield would have no ground");
        return;
    }
    std::vector<std::string> maps;
    std::error_code ec;
    // On an error the iterator starts at its end, so a folder that cannot be opened is reported as
    // having no map.
    for (const auto& entry : fs::directory_iterator(root / "Map", ec))
        if (entry.path().extension() == ".json") maps.push_back("Map/" + entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(maps.begin(), maps.end());
    if (maps.empty()) faults.push_back("Map/: no map in the folder");
    for (const std::string& map : maps) CheckObject(map, faults);
}

// The game's own reading of the tuning file, with what it would log kept as faults.
void CheckGameConfig(Faults& faults) {
    engine::LogCapture log;
    // The messages are read from the capture, so standard error is muted for the load and then put
    // back as it was found.
    const bool stderrWas = engine::Debug::StderrEnabled();
    engine::Debug::SetStderrEnabled(false);
    GameConfig::LoadAsset();
    engine::Debug::SetStderrEnabled(stderrWas);
    for (const engine::LogLine& line : log.lines())
        if (line.level >= engine::LogLevel::Warning) faults.push_back("GameConfig.json: " + line.text);
    // LoadAsset reports a missing file through Debug::Log, not as a warning or error, so it needs
    // a test of its own.
    if (!engine::Resources::Exists(GameConfig::ASSET_PATH))
        faults.push_back("GameConfig.json: missing; the game would play with its built-in values");
}

}  // namespace

std::vector<std::string> ContentCheck::Run() {
    Faults faults;
    const fs::path root = engine::Resources::Root();
    CheckUnits(root, faults);
    CheckMaps(root, faults);
    CheckGameConfig(faults);
    return faults;
}

}  // namespace Consts
