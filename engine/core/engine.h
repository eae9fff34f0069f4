#pragma once
// The running engine: clocks, objects and scenes, routines, input, services, and the
// frame that drives them. One Engine exists at a time; tests make their own.
//
// One frame, in order:
//   platform events -> input state -> UI events -> finish scene loads -> Start of new
//   components -> Update -> routines -> tweens -> LateUpdate -> trigger contacts ->
//   end-of-frame routines -> deferred destroys -> render
// Modules (tweens, physics, UI, rendering) plug into their step with AddPhaseHook.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/input_state.h"
#include "engine/core/object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

enum class FramePhase { PlatformEvents, Input, UIEvents, Tweens, Physics, Render };

// Something the platform does for the game (opening addresses, quitting).
class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    virtual RuntimePlatform platform() const = 0;
    virtual void OpenURL(std::string_view url) = 0;
    // Whether the run can end its own process. A web page cannot close itself, so the
    // browser says no and the game offers no way out there.
    virtual bool canQuit() const { return true; }
};

// A per-engine service created on first use and destroyed with the engine.
class EngineService {
public:
    virtual ~EngineService() = default;
};

struct EngineOptions {
    uint64_t seed = 12345;
    std::string dataDir;  // empty: the preference store is kept in memory only
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static bool HasCurrent() { return current_ != nullptr; }

    // One frame: `realDelta` seconds of the platform clock have gone by.
    void Frame(double realDelta);
    // Runs `frames` frames of `step` seconds each (headless and tests).
    void RunFrames(int frames, double step = 1.0 / 60.0);

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    ClockState& clock() { return clock_; }
    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    InputState& input() { return input_; }
    ScreenState& screen() { return screen_; }
    const EngineOptions& options() const { return options_; }

    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    template <class T>
    T& Service() {
        const size_t slot = ServiceSlot<T>();
        if (slot < serviceBySlot_.size() && serviceBySlot_[slot]) return static_cast<T&>(*serviceBySlot_[slot]);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        AddService(slot, std::move(owned));
        return ref;
    }
    template <class T>
    T* FindService() {
        const size_t slot = ServiceSlot<T>();
        return slot < serviceBySlot_.size() ? static_cast<T*>(serviceBySlot_[slot]) : nullptr;
    }

    PlatformServices& platform() { return *platform_; }
    void SetPlatform(std::unique_ptr<PlatformServices> platform);

    bool focused = true;
    bool quitRequested = false;
    std::string dataDir;

private:
    void RunHooks(FramePhase phase);
    void AddService(size_t slot, std::unique_ptr<EngineService> service);

    // One small number per service type, the same in every engine: a look-up is an
    // index, not a walk comparing type names.
    static size_t NextServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }

    static inline Engine* current_ = nullptr;
    EngineOptions options_;
    ObjectTable table_;
    ClockState clock_;
    ScreenState screen_;
    InputState input_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    // In creation order (destroyed in reverse), and by slot.
    std::vector<std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> serviceBySlot_;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    // Held by pointer so a hook that adds or removes hooks while it runs is not moved
    // or destroyed under itself; removals made during a run are swept after it.
    std::vector<std::unique_ptr<Hook>> hooks_;
    int hooksRunning_ = 0;
    bool hooksRemoved_ = false;
    int nextHookId_ = 1;
    std::unique_ptr<PlatformServices> platform_;
};

}  // namespace engine
