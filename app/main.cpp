// kestrel: the game. Windowed by default; `--headless` runs the same game with no
// window for tests, automated play and balance runs. The commands beside play (sim,
// data, portraits) and every option: app/command_line.h.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_app.h"
#include "engine/platform/process/data_folder_lock.h"
#include "engine/platform/process/process_end.h"
#include "engine/platform/process/quit_signal.h"
#include "app/command_line.h"
#include "app/game_script_hooks.h"
#include "game/game_setup.h"
#include "game/services/connectivity/zeo_const.h"
#ifdef KESTREL_HAVE_SDL
#include "engine/platform/sdl/sdl_app.h"
#endif

namespace {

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

// The game itself, as the command line asked.
int Play(const PlayOptions& play) {
    if (!play.contentDir.empty()) engine::Resources::SetRoot(play.contentDir);
    // Without its content the game would take every level as beaten and store that: stop
    // before any record is read or written.
    if (const std::string problem = ContentFolderProblem(engine::Resources::Root()); !problem.empty()) {
        std::cerr << "kestrel: " << problem << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(play.dataDir, ec);
    if (ec) {
        std::cerr << "kestrel: cannot create the data folder " << play.dataDir << ": " << ec.message() << "\n";
        return 1;
    }
    // SIGINT / SIGTERM from here on end the run after saving; one game per data folder,
    // locked before anything in it is read or written.
    engine::InstallQuitSignals();
    engine::DataFolderLock dataLock;
    if (const std::string problem = dataLock.Take(play.dataDir); !problem.empty()) {
        std::cerr << "kestrel: " << problem << "\n";
        return 1;
    }

    engine::EngineOptions options;
    options.seed = play.seed ? *play.seed : static_cast<uint64_t>(std::random_device{}());
    options.dataDir = play.dataDir;
    engine::Engine eng(options);
    ZeoPlugins::ZeoCONST::SetDeveloperMode(play.developer);
    if (play.clockSeconds) AdvanceGameClock(*play.clockSeconds);
    RegisterGameScenes();
    const std::string scene = play.scene.empty() ? FirstSceneName() : play.scene;

    engine::headless::ScriptHooks hooks = GameScriptHooks();

    if (!play.headless) {
#ifdef KESTREL_HAVE_SDL
        engine::sdl::WindowOptions window;
        window.width = play.windowWidth;
        window.height = play.windowHeight;
        window.frames = play.frames;
        window.seconds = play.seconds;
        window.scriptPath = play.script;
        window.screenshot = play.screenshot;
        if (play.screenshot && !play.frames && !play.seconds) window.frames = 1;
        window.firstScene = scene;
        window.keepDriverAtExit = engine::kQuickProcessEnd;
        return engine::sdl::RunWindowed(window, hooks);
#else
        std::cerr << "kestrel: this build has no window; run with --headless\n";
        return 1;
#endif
    }
    engine::headless::HeadlessOptions run;
    run.frames = play.frames;
    run.seconds = play.seconds;
    run.scriptPath = play.script;
    run.firstScene = scene;
    return engine::headless::RunHeadless(run, hooks);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    if (const auto status = commandLine.Parse(argc, argv)) return *status;
    if (!commandLine.Play()) return commandLine.RunCommand();
    const int status = Play(commandLine.play());
    // Windowed, every record is saved and the engine is gone by now: what is left to
    // tear down is the window's driver (engine/platform/process/process_end.h).
    if (engine::kQuickProcessEnd && !commandLine.play().headless) engine::EndProcessNow(status);
    return status;
}
