/*
 * Prints start-up milestones to standard error when an environment variable switches it on. A
 * scene load only queues the scene's name; the render-phase hook prints the queue and empties it,
 * so a scene is reported once the frame it loaded in is over. Presents and named marks print at
 * once.
 */
#include "engine/platform/headless/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine::headless {

StartupTrace::StartupTrace() {
    const char* flag = std::getenv("KESTREL_STARTUP_TRACE");
    // Unset, empty and "0" leave the trace off; any other value, even "false", turns it on.
    enabled_ = flag && *flag && std::string(flag) != "0";
    if (!enabled_) return;
    listener_ =
        SceneManager::sceneLoaded().Add([this](Scene scene, LoadSceneMode) { activated_.push_back(scene.name()); });
    // The last step of a frame: whatever became active in it has run its first frame.
    hook_ = Engine::Current().AddPhaseHook(FramePhase::Render, [this] {
        if (!framed_) {
            framed_ = true;
            Print("frame");
        }
        for (const std::string& name : activated_) Print("scene " + name);
        activated_.clear();
    });
}

StartupTrace::~StartupTrace() {
    // The engine may end before this object does; then there is no hook list left to remove from.
    if (!enabled_ || !Engine::HasCurrent()) return;
    SceneManager::sceneLoaded().Remove(listener_);
    Engine::Current().RemovePhaseHook(hook_);
}

void StartupTrace::Presented() {
    if (!enabled_ || presented_) return;
    presented_ = true;
    Print("present");
}

void StartupTrace::Mark(const char* what) const {
    if (enabled_) Print(what);
}

void StartupTrace::Print(const std::string& what) const {
    const double clock = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "startup %s %.6f frame %lld game %.4f\n", what.c_str(), clock,
                 static_cast<long long>(Time::frameCount()), Time::timeAsDouble());
    std::fflush(stderr);
}

}  // namespace engine::headless
