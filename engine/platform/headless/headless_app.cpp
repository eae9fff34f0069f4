/*
 * Drives a run without a window from start-up to exit status. The script, if there is one, is read
 * and checked before the first scene loads, so a bad line ends the run with status 1 before that.
 * Then a ScriptRunner plays the commands, or a plain loop steps fixed frames until a limit, a quit
 * or a signal.
 */
#include "engine/platform/headless/headless_app.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/headless/startup_trace.h"
#include "engine/platform/process/quit_signal.h"

namespace engine::headless {

int RunHeadless(const HeadlessOptions& options, const ScriptHooks& hooks) {
    Engine& eng = Engine::Current();
    const StartupTrace trace;
    std::vector<ScriptCommand> commands;
    if (options.scriptPath) {
        auto parsed = LoadScript(*options.scriptPath, QuitSignalled);
        if (!parsed && QuitSignalled()) return QuitSignalStatus();  // nothing has run yet
        if (!parsed) {
            std::cerr << "kestrel: " << parsed.error() << "\n";
            return 1;
        }
        commands = std::move(parsed).value();
    }

    if (!options.firstScene.empty()) {
        if (!SceneManager::IsRegistered(options.firstScene)) {
            std::cerr << "kestrel: unknown scene '" << options.firstScene << "'; registered scenes:";
            for (const auto& n : SceneManager::RegisteredNames()) std::cerr << " " << n;
            std::cerr << "\n";
            return 1;
        }
        SceneManager::LoadScene(options.firstScene);
    }

    // A quit that was already requested is not sent a second time.
    auto finish = [&] {
        if (!eng.quitRequested) eng.SendApplicationQuit();
    };

    if (options.scriptPath) {
        ScriptRunner runner(hooks, std::cout);
        ScriptOutcome outcome = runner.Run(commands);
        if (outcome.signalled) {
            finish();
            return QuitSignalStatus();
        }
        if (!outcome.ok) {
            std::cerr << "kestrel: " << outcome.error << "\n";
            finish();
            return 1;
        }
        // A script that simply runs out still has to quit the game here.
        if (!outcome.quit) finish();
        return 0;
    }

    long long limit = -1;
    if (options.frames) limit = *options.frames;
    // Seconds win over frames when both are given: 0.5 s becomes 30 frames of 1/60 s. With
    // neither, the limit stays -1 and the loop has no end of its own.
    if (options.seconds) limit = std::llround(*options.seconds / ScriptRunner::kStep);
    for (long long i = 0; limit < 0 || i < limit; ++i) {
        if (QuitSignalled() || eng.quitRequested) break;
        SettleOutsideRequests();
        eng.Frame(ScriptRunner::kStep);
    }
    finish();
    return QuitSignalled() ? QuitSignalStatus() : 0;
}

}  // namespace engine::headless
