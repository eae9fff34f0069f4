#pragma once
// The engine's tweens: one manager per engine, created on first use. It plugs into the
// frame's tween step and moves every playing tween by Time::deltaTime() (or
// unscaledDeltaTime()) once a frame. Game code goes through `Tweens` and the handles;
// drivers of new kinds of tweens come in through Create.
//
// Safe against its own callbacks: a callback may create tweens (they first move in the
// next frame's step), kill any tween including the one running it, or destroy targets.
// Killed tweens read as inactive at once; their slots are reused after the step, and
// nothing is allocated in a step once the slots exist.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_slot.h"

namespace engine {

class TweenManager final : public EngineService {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The running engine's manager (made on first use).
    static TweenManager& Get();
    // The running engine's manager, or none when there is no engine or no tween yet.
    static TweenManager* Current();

    // One step of every playing tween (the frame hook calls it).
    void Step(float scaledDelta, float unscaledDelta);

    // A tween of `duration` seconds driven by a new D(args...), with the default ease.
    template <class D, class... Args>
    TweenId Create(float duration, ObjectId target, Args&&... args) {
        TweenSlot& slot = Allocate(duration, target);
        slot.driver.Emplace<D>(std::forward<Args>(args)...);
        return IdOf(slot);
    }
    // A tween that animates nothing (delayed calls, waits).
    TweenId CreateEmpty(float duration, ObjectId target = kNoObject);
    TweenId CreateSequence();

    // The live (not killed) slot of an id, or none.
    TweenSlot* Find(TweenId id);
    const TweenSlot* Find(TweenId id) const;

    // Per tween.
    void Kill(TweenId id, bool complete);
    void Complete(TweenId id);
    void Pause(TweenId id);
    void Play(TweenId id);
    void Restart(TweenId id);
    bool IsPlaying(TweenId id) const;
    double TotalDuration(TweenId id) const;
    int CompletedLoops(TweenId id) const;
    // Timing changes: refused (with a warning) once the tween is inside a sequence.
    void SetDelay(TweenId id, float seconds);
    void SetLoops(TweenId id, int loops, LoopType type);

    // Sequences.
    void Insert(TweenId sequence, double at, TweenId tween);
    void Append(TweenId sequence, TweenId tween);
    void Join(TweenId sequence, TweenId tween);
    void AppendInterval(TweenId sequence, double seconds);
    void InsertCallback(TweenId sequence, double at, std::function<void()> fn);
    void AppendCallback(TweenId sequence, std::function<void()> fn);
    void JoinCallback(TweenId sequence, std::function<void()> fn);

    // By target (top-level tweens and sequences; nested tweens go with their sequence).
    int KillTarget(ObjectId target, bool complete);
    int CompleteTarget(ObjectId target);
    bool IsTweening(ObjectId target) const;
    void KillAll(bool complete);
    // Top-level tweens and sequences alive now.
    int ActiveCount() const;

    Ease defaultEase = Ease::OutQuad;

private:
    class BusyScope;
    TweenSlot& Allocate(float duration, ObjectId target);
    static TweenId IdOf(const TweenSlot& slot);
    TweenSlot& At(uint32_t index) { return *slots_[index]; }
    TweenSlot* ControllableSlot(TweenId id, const char* action);
    TweenSlot* BuildableSequence(TweenId id);

    void Goto(uint32_t index, double to, bool fire);
    bool Render(uint32_t index, double from, double to, bool fire);
    bool RenderSequence(uint32_t index, double from, double to, bool fire);
    bool Drive(uint32_t index, double to, bool fire);
    void Rewind(uint32_t index);
    void RewindChildren(uint32_t index);
    void StartLoop(uint32_t index);
    void KillSlot(uint32_t index, bool complete, bool fireOnKill);
    void MarkKilled(uint32_t index);
    bool Fire(uint32_t index, std::function<void()> TweenSlot::*callback);
    bool Invoke(uint32_t index, std::function<void()>& fn);
    bool ApplyDriver(uint32_t index, float t);
    bool TargetAlive(const TweenSlot& slot) const;
    void Flush();
    void Recycle(uint32_t index);

    Engine* engine_ = nullptr;
    int hookId_ = 0;
    std::vector<std::unique_ptr<TweenSlot>> slots_;  // stable addresses while callbacks run
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // top-level tweens in creation order
    int busy_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
