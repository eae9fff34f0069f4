/*
 * Notes the first SIGINT or SIGTERM in a flag that other code polls; a second one ends the process
 * by the default action.
 */
#include "engine/platform/process/quit_signal.h"

#include <signal.h>

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int signal) {
    if (g_quitSignal != 0) {
        // Asked twice: the first answer is taking too long.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The signal is blocked while its handler runs, so the raised one strikes on return.
        return;
    }
    g_quitSignal = signal;
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled() { return g_quitSignal != 0; }
int QuitSignal() { return g_quitSignal; }
// SIGINT (2) gives 130 and SIGTERM (15) gives 143.
int QuitSignalStatus() { return 128 + g_quitSignal; }

}  // namespace engine
