// kestrel: the game. Windowed by default; `--headless` runs the same game with no
// window for tests, automated play and balance runs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_app.h"
#include "engine/platform/process/data_folder_lock.h"
#include "engine/platform/process/quit_signal.h"
#include "engine/ui/ui_locator.h"
#include "app/portrait_command.h"
#include "game/sim/sim_command.h"
#include "game/data/records/data_manager.h"
#include "game/data/records/record_json.h"
#include "game/battlefield/field_script_drag.h"
#include "game/common/date_clock.h"
#include "game/game_setup.h"
#include "game/services/connectivity/zeo_const.h"
#ifdef KESTREL_HAVE_SDL
#include "engine/platform/sdl/sdl_app.h"
#include "game/tools/data_command.h"
#endif

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kestrel";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kestrel";
    return ".kestrel-data";
}

// Empty when `root` is a folder this process can list; otherwise one line naming it.
std::string ContentFolderProblem(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(root, ec);
    if (ec || !fs::exists(status)) return "the content folder " + root.string() + " does not exist";
    if (!fs::is_directory(status)) return "the content folder " + root.string() + " is not a folder";
    fs::directory_iterator listing(root, ec);
    if (ec) return "the content folder " + root.string() + " cannot be read: " + ec.message();
    return {};
}

// What the script runner asks of the game: UI elements as a player sees them, and the
// three records as they would be stored now.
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

}  // namespace

int main(int argc, char** argv) {
    // Balance runs: `kestrel sim --levels 1..20 --runs 8 --policy frugal --seed 1`.
    if (argc >= 2 && std::string(argv[1]) == "sim") return RunSimCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::string(argv[1]) == "sim-worker")
        return RunSimWorker(std::vector<std::string>(argv + 2, argv + argc));
    // Portraits of every unit and boss, drawn from their models into content/Avatars.
    if (argc >= 2 && std::string(argv[1]) == "portraits")
        return RunPortraitCommand(std::vector<std::string>(argv + 2, argv + argc));
    // Designer tools: `kestrel data check`, `kestrel data pull ASSET`, ...
    if (argc >= 2 && std::string(argv[1]) == "data") {
        engine::Engine eng;
        return RunDataCommand(std::vector<std::string>(argv + 2, argv + argc));
    }

    CLI::App app{"Kestrel: a merge-and-fight game"};
    app.set_version_flag("--version", "kestrel " KESTREL_VERSION, "Print the version and exit");
    bool headless = false;
    std::string dataDir = DefaultDataDir();
    std::string contentDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    std::string windowSize = "540x960";
    bool developer = false;
    std::string clockStep;

    app.add_flag("--headless", headless, "Run with no window");
    app.add_option("--data-dir", dataDir, "Folder of the saved data")->capture_default_str();
    app.add_option("--content", contentDir, "Content folder (default: $KESTREL_CONTENT or the shipped content)");
    app.add_option_function<uint64_t>("--seed", [&](uint64_t s) { seed = s, seedGiven = true; },
                                      "Seed of the shared random generator");
    app.add_option("--scene", scene, "Open this registered scene on its own instead of the first scene (Boot)");
    auto* framesOpt = app.add_option("--frames", frames, "Run this many frames, then quit");
    app.add_option("--seconds", seconds, "Run this many seconds of game time, then quit")->excludes(framesOpt);
    app.add_option("--script", script, "Run a script of commands (- reads standard input)");
    app.add_option("--window", windowSize, "Window size in points, WxH")->capture_default_str();
    app.add_option("--screenshot", screenshot, "Write the last frame as PNG, then exit (with --frames N)");
    app.add_flag("--dev", developer, "Show the developer tools (frame counter, debug popup) in a product build");
    app.add_option("--clock", clockStep, "Start with the wall clock moved forward, e.g. +2h, +3d, +1h30m");
    CLI11_PARSE(app, argc, argv);

    std::optional<double> clockSeconds;
    if (!clockStep.empty()) {
        auto step = engine::headless::ParseClockStep(clockStep);
        if (!step) {
            std::cerr << "kestrel: --clock: " << step.error() << "\n";
            return 1;
        }
        clockSeconds = *step;
    }

    if (!contentDir.empty()) engine::Resources::SetRoot(contentDir);
    // Without its content the game would take every level as beaten and store that: stop
    // before any record is read or written.
    if (const std::string problem = ContentFolderProblem(engine::Resources::Root()); !problem.empty()) {
        std::cerr << "kestrel: " << problem << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "kestrel: cannot create the data folder " << dataDir << ": " << ec.message() << "\n";
        return 1;
    }
    // SIGINT / SIGTERM from here on end the run after saving; one game per data folder,
    // locked before anything in it is read or written.
    engine::InstallQuitSignals();
    engine::DataFolderLock dataLock;
    if (const std::string problem = dataLock.Take(dataDir); !problem.empty()) {
        std::cerr << "kestrel: " << problem << "\n";
        return 1;
    }

    engine::EngineOptions options;
    options.seed = seedGiven ? seed : static_cast<uint64_t>(std::random_device{}());
    options.dataDir = dataDir;
    engine::Engine eng(options);
    ZeoPlugins::ZeoCONST::SetDeveloperMode(developer);
    if (clockSeconds)
        eng.Service<Puzzle::DateClock>().Advance(
            std::chrono::duration_cast<Puzzle::DateTime::TimeSpan>(std::chrono::duration<double>(*clockSeconds)));
    RegisterGameScenes();
    if (scene.empty()) scene = FirstSceneName();

    engine::headless::ScriptHooks hooks = GameScriptHooks();

    if (!headless) {
#ifdef KESTREL_HAVE_SDL
        engine::sdl::WindowOptions window;
        if (std::sscanf(windowSize.c_str(), "%dx%d", &window.width, &window.height) != 2 || window.width < 64 ||
            window.height < 64) {
            std::cerr << "kestrel: --window takes WxH, for example 540x960\n";
            return 1;
        }
        window.frames = frames;
        window.seconds = seconds;
        window.scriptPath = script;
        window.screenshot = screenshot;
        if (screenshot && !frames && !seconds) window.frames = 1;
        window.firstScene = scene;
        return engine::sdl::RunWindowed(window, hooks);
#else
        std::cerr << "kestrel: this build has no window; run with --headless\n";
        return 1;
#endif
    }
    if (screenshot) {
        std::cerr << "kestrel: --screenshot needs the window (leave out --headless)\n";
        return 1;
    }
    engine::headless::HeadlessOptions run;
    run.frames = frames;
    run.seconds = seconds;
    run.scriptPath = script;
    run.firstScene = scene;
    return engine::headless::RunHeadless(run, hooks);
}
