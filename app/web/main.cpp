// kestrel in the browser: the same game as the desktop binary on the page's canvas,
// its records kept in the browser, its content packed with the page.
#include <cmath>
#include <memory>
#include <random>

#include "app/game_script_hooks.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/platform/web/page_calls.h"
#include "engine/platform/web/persistent_folder.h"
#include "engine/platform/web/web_app.h"
#include "game/game_setup.h"

namespace {

constexpr const char* kDataDir = "/data";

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
        AdvanceGameClock(clock);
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
