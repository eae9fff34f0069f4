#pragma once
// What the script runner asks of the game, on the desktop and in the browser: UI
// elements as a player sees them, drags on the battlefield, the three records as they
// would be stored now, and the wall clock the game reads.
#include "engine/platform/headless/script_runner.h"

engine::headless::ScriptHooks GameScriptHooks();

// Moves the wall clock the game reads by `seconds` (the command line's --clock, the
// page's ?clock=).
void AdvanceGameClock(double seconds);
