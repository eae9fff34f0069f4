#pragma once
// Start-up milestones for measuring tools. With KESTREL_STARTUP_TRACE set in the
// environment, the runners print to standard error
//
//   startup frame <clock> frame <n> game <seconds>        the end of the first frame
//   startup scene <name> <clock> frame <n> game <seconds> the end of the frame in which
//                                                         a scene became active
//   startup present <clock> frame <n> game <seconds>      the first frame on screen (windowed)
//   startup start / window / renderer <clock> ...         the window runner begins; the
//                                                         window and its GL context are
//                                                         open; the renderer is built
//   startup last-frame <clock> ...                        the window runner's last frame
//                                                         is done (then the records are
//                                                         saved and the process ends)
//
// where <clock> is the steady clock (CLOCK_MONOTONIC) in seconds, which a script reads
// with its own clock when it starts the process, and `game` is the game clock (scaled
// time since start: in headless runs, the time the game itself chose to wait). Without
// the variable nothing is printed and nothing is hooked.
#include <string>
#include <vector>

namespace engine::headless {

class StartupTrace {
public:
    StartupTrace();
    ~StartupTrace();
    StartupTrace(const StartupTrace&) = delete;
    StartupTrace& operator=(const StartupTrace&) = delete;

    // A frame reached the screen; only the first is noted.
    void Presented();
    // A named step of the start-up is done.
    void Mark(const char* what) const;

private:
    void Print(const std::string& what) const;

    bool enabled_ = false;
    bool framed_ = false;
    bool presented_ = false;
    int listener_ = 0;
    int hook_ = 0;
    std::vector<std::string> activated_;
};

}  // namespace engine::headless
