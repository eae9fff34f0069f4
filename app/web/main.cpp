// kestrel in the browser: the same game as the desktop binary on the page's canvas,
// its records kept in the browser, its content packed with the page.
#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/web/page_calls.h"
#include "engine/platform/web/persistent_folder.h"
#include "engine/platform/web/web_app.h"
#include "engine/ui/ui_locator.h"
#include "game/battlefield/field_script_drag.h"
#include "game/common/date_clock.h"
#include "game/data/records/data_manager.h"
#include "game/data/records/record_json.h"
#include "game/game_setup.h"

namespace {

constexpr const char* kDataDir = "/data";

engine::headless::ScriptHooks GameScriptHooks() {
    engine::headless::ScriptHooks hooks = engine::headless::LocatorHooks();
    hooks.drag = [](int from, std::optional<int> to, const std::function<void()>& step) {
        return Puzzle::ScriptDrag(from, to, step);
    };
    hooks.dumpRecords = []() -> std::optional<nlohmann::json> {
        using Puzzle::Data::RecordJson;
        auto& data = Puzzle::Data::DataManager::Instance();
        nlohmann::json records = nlohmann::json::object();
        records["UserData"] = nlohmann::json::parse(RecordJson::Write(data.UserData), nullptr, false);
        records["SettingData"] = nlohmann::json::parse(RecordJson::Write(data.SettingData), nullptr, false);
        records["SaveGameData"] = nlohmann::json::parse(RecordJson::Write(data.SaveGameData), nullptr, false);
        return records;
    };
    // `clock +2h`: the wall clock the game reads (offline earnings, day counts).
    hooks.advanceClock = [](double seconds) -> engine::Result<double> {
        auto& clock = engine::Engine::Current().Service<Puzzle::DateClock>();
        clock.Advance(std::chrono::duration_cast<Puzzle::DateTime::TimeSpan>(std::chrono::duration<double>(seconds)));
        return std::chrono::duration<double>(clock.offset()).count();
    };
    return hooks;
}

void StartGame() {
    engine::EngineOptions options;
    // The page's address may fix the seed and move the wall clock, as the desktop's
    // --seed and --clock do (the page's tests replay journeys so).
    const double seed = kestrel_web_query_number("seed");
    options.seed =
        std::isfinite(seed) && seed >= 0 ? static_cast<uint64_t>(seed) : static_cast<uint64_t>(std::random_device{}());
    options.dataDir = kDataDir;
    // The engine lives as long as the page: frames keep running after this returns.
    static std::unique_ptr<engine::Engine> eng;
    eng = std::make_unique<engine::Engine>(options);
    if (const double clock = kestrel_web_query_number("clock"); std::isfinite(clock) && clock > 0)
        eng->Service<Puzzle::DateClock>().Advance(
            std::chrono::duration_cast<Puzzle::DateTime::TimeSpan>(std::chrono::duration<double>(clock)));
    RegisterGameScenes();
    engine::web::WebOptions web;
    web.firstScene = FirstSceneName();
    if (!engine::web::RunInBrowser(web, GameScriptHooks())) kestrel_web_failed();
}

}  // namespace

int main() {
    engine::Resources::SetRoot(KESTREL_SOURCE_CONTENT_DIR);
    engine::web::PersistentFolder::Mount(kDataDir, StartGame);
    return 0;
}
