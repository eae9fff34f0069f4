#pragma once
// SIGINT and SIGTERM ask the running game to end: the handler only notes the signal,
// and every loop that runs frames or waits (the headless and windowed runs, a script's
// waits, the wait for outside requests) looks at QuitSignalled() and ends the run the
// ordinary way, so the game saves as it does when it quits. A second signal while the
// first is being answered ends the process at once.
//
// Installed without SA_RESTART, so a blocking read of standard input (a script given as
// "-") returns at the signal instead of waiting on.
namespace engine {

void InstallQuitSignals();
bool QuitSignalled();
// The signal that asked the run to end, or 0.
int QuitSignal();
// The exit status of a run that a signal ended: 128 + the signal, as shells report it.
int QuitSignalStatus();

}  // namespace engine
