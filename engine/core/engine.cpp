/*
 * Owns the subsystems of one run and drives them through a fixed sequence each frame. The
 * constructor makes the engine current before building its parts, and the destructor takes them
 * down while look-ups still work. Other code joins a frame through phase hooks and keeps
 * per-engine state in services. The static screen and application calls at the end read or change
 * the current engine, so most of them need one alive.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {
namespace {

class HeadlessPlatformServices final : public PlatformServices {
public:
    RuntimePlatform platform() const override { return RuntimePlatform::Headless; }
    void OpenURL(std::string_view url) override {
        Debug::Log("Application.OpenURL (headless, not opened): " + std::string(url));
    }
};

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    assert(!current_ && "only one engine::Engine may exist at a time");
    // Set before the subsystems are made, so their constructors can already reach this engine and
    // its object table.
    current_ = this;
    ObjectTable::SetCurrent(&table_);
    Random::InitState(options_.seed);
    dataDir = options_.dataDir;
    platform_ = std::make_unique<HeadlessPlatformServices>();
    routines_ = std::make_unique<RoutineScheduler>();
    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneManager>();
}

// Routines stop first so none resumes during teardown. Objects are destroyed while services still
// exist, and services go before the world, newest first, so a later one can still use those added
// earlier.
Engine::~Engine() {
    routines_->StopAll();
    world_->DestroyAll();
    routines_->StopAll();  // routines started by OnDestroy
    while (!services_.empty()) {
        // Out of the look-up before its destructor runs, which may look others up.
        std::unique_ptr<EngineService> last = std::move(services_.back());
        services_.pop_back();
        // The slot is nulled, not erased, because the other services are found by their index.
        std::replace(serviceBySlot_.begin(), serviceBySlot_.end(), last.get(), static_cast<EngineService*>(nullptr));
        last.reset();
    }
    world_.reset();
    scenes_.reset();
    routines_.reset();
    ObjectTable::SetCurrent(nullptr);
    current_ = nullptr;
}

Engine& Engine::Current() {
    assert(current_ && "no engine::Engine is alive");
    return *current_;
}

void Engine::SetPlatform(std::unique_ptr<PlatformServices> platform) {
    // A null argument leaves the present platform in place, so platform_ is never empty.
    if (platform) platform_ = std::move(platform);
}

// The counter belongs to the process, not to an engine, so no number is handed out twice even when
// one engine follows another.
size_t Engine::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Engine::AddService(size_t slot, std::unique_ptr<EngineService> service) {
    // Slots may arrive out of order: slot 5 in a table of 2 grows it to 6, with the gap left null.
    if (slot >= serviceBySlot_.size()) serviceBySlot_.resize(slot + 1, nullptr);
    serviceBySlot_[slot] = service.get();
    services_.push_back(std::move(service));
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHookId_++;
    // Each hook has its own allocation, so growing the list during a run does not move the
    // function being called.
    hooks_.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(hook)}));
    return id;
}

// While hooks run, removal only marks the entry; erasing it would shift the positions RunHooks is
// walking and could destroy the function now executing. An unknown id changes nothing.
void Engine::RemovePhaseHook(int id) {
    if (hooksRunning_ > 0) {
        for (auto& h : hooks_)
            if (h->id == id) h->removed = hooksRemoved_ = true;
        return;
    }
    std::erase_if(hooks_, [id](const std::unique_ptr<Hook>& h) { return h->id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    // Hooks may register others; index by position and re-read the size.
    ++hooksRunning_;
    for (size_t i = 0; i < hooks_.size(); ++i) {
        Hook& h = *hooks_[i];
        // A hook added by an earlier one for this same phase still runs in this pass, and one
        // removed earlier in the pass is skipped.
        if (h.phase == phase && !h.removed) h.fn();
    }
    // Runs can nest, so marked hooks are erased only when the outermost one ends.
    if (--hooksRunning_ == 0 && hooksRemoved_) {
        hooksRemoved_ = false;
        std::erase_if(hooks_, [](const std::unique_ptr<Hook>& h) { return h->removed; });
    }
}

// The order is a contract. The clock moves first, so everything after it sees the new frame;
// starts come before updates, and routines resume between updates and late updates. Destroys are
// flushed after the end-of-frame routines and before the render hooks.
void Engine::Frame(double realDelta) {
    clock_.Advance(realDelta);
    RunHooks(FramePhase::PlatformEvents);
    input_.BeginFrame();
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::UIEvents);
    scenes_->ProcessLoads();
    world_->RunStarts();
    world_->RunUpdates();
    routines_->ResumeFrame();
    RunHooks(FramePhase::Tweens);
    world_->RunLateUpdates();
    RunHooks(FramePhase::Physics);
    routines_->ResumeEndOfFrame();
    world_->FlushDestroys();
    RunHooks(FramePhase::Render);
}

void Engine::RunFrames(int frames, double step) {
    // A quit request lets the current frame finish and prevents the next; one already set means no
    // frame runs.
    for (int i = 0; i < frames && !quitRequested; ++i) Frame(step);
}

void Engine::SendApplicationPause(bool paused) {
    // Updated before the broadcast, so a component asking isFocused in its handler gets the new
    // state.
    focused = !paused;
    world_->BroadcastApplicationPause(paused);
}

void Engine::SendApplicationQuit() { world_->BroadcastApplicationQuit(); }

// --- Screen and Application ---------------------------------------------------------

int Screen::width() { return Engine::Current().screen().width; }
int Screen::height() { return Engine::Current().screen().height; }
float Screen::dpi() { return Engine::Current().screen().dpi; }
Rect Screen::safeArea() { return Engine::Current().screen().safeArea; }
void Screen::SetSize(int width, int height) {
    ScreenState& s = Engine::Current().screen();
    // Taken before the size changes. A safe area covering the full 800x600 follows a resize to
    // 1024x768, while an inset one keeps its old rectangle.
    const bool safeWasFull = s.safeArea == Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    // Clamping to 1 keeps a zero or negative size from reaching code that divides by it.
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    if (safeWasFull) s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
void Screen::SetSafeArea(Rect area) { Engine::Current().screen().safeArea = area; }

std::string Application::identifier() { return "com.kestrel.game"; }
std::string Application::version() { return "0.1.0"; }
std::string Application::persistentDataPath() { return Engine::Current().dataDir; }
void Application::SetPersistentDataPath(std::string path) { Engine::Current().dataDir = std::move(path); }
RuntimePlatform Application::platform() { return Engine::Current().platform().platform(); }
bool Application::isHeadless() { return platform() == RuntimePlatform::Headless; }
bool Application::isFocused() { return Engine::Current().focused; }
// Only raises a flag; Frame itself does not look at it, so the loop that runs frames has to.
void Application::Quit() { Engine::Current().quitRequested = true; }
bool Application::quitRequested() { return Engine::Current().quitRequested; }
bool Application::canQuit() { return Engine::Current().platform().canQuit(); }
void Application::OpenURL(std::string_view url) { Engine::Current().platform().OpenURL(url); }

}  // namespace engine
