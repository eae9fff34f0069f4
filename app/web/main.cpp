// kestrel in the browser: the same game as the desktop binary on the page's canvas,
// its records kept in the browser, its content packed with the page.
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
    return hooks;
}

void StartGame() {
    engine::EngineOptions options;
    options.seed = static_cast<uint64_t>(std::random_device{}());
    options.dataDir = kDataDir;
    // The engine lives as long as the page: frames keep running after this returns.
    static std::unique_ptr<engine::Engine> eng;
    eng = std::make_unique<engine::Engine>(options);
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
