#pragma once
// Runs the game with no window: fixed 1/60 s frames as fast as the machine allows,
// for a number of frames or seconds, a script, or until the game quits (or a signal
// asks it to). A frame waits for the outside requests in flight to end first, so the
// game clock never runs ahead of the network (see SettleOutsideRequests).
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/headless/script_runner.h"

namespace engine::headless {

struct HeadlessOptions {
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<std::string> scriptPath;  // "-" reads standard input
    std::string firstScene;                 // loaded before the first frame; empty: none
};

// Returns the process exit status: 0, 1 for a failed script command or start-up, or
// 128 + the signal when SIGINT or SIGTERM ended the run (after it quit and saved; see
// engine/platform/process/quit_signal.h).
int RunHeadless(const HeadlessOptions& options, const ScriptHooks& hooks);

}  // namespace engine::headless
