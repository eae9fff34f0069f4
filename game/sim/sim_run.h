#pragma once
// One simulated run: a fresh engine on its own temporary data folder, the real game
// from "Boot" with its service kit and the device online, fixed 1/60 s frames as fast
// as the machine allows, an auto-player at the controls, until it passes `lastLevel`
// or it spends too long on one level (then it is reported stuck there). Only one
// engine exists per process: call it with no engine running.
#include <cstdint>
#include <string>

#include "game/sim/auto_player.h"
#include "game/sim/sim_run_result.h"

namespace Puzzle::Sim {

struct RunOptions {
    int lastLevel = 1;  // play until this level (from 1) is passed
    Policy policy = Policy::Frugal;
    uint64_t seed = 1;  // the engine's seed for this run
    int runIndex = 0;
    long long frameCap = 0;  // frames in all; 0: at most 20 minutes of play on any one level
    int battleSpeed = 1;     // time scale of battles, as the debug menu sets it (1, 3 or 5)
    // Soak runs: one line on standard error per level entered, with the process's
    // resident memory ("sim: run R level L frame F rss_kb K").
    bool logMemory = false;
};

RunResult RunOne(const RunOptions& options);

}  // namespace Puzzle::Sim
