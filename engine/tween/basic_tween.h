#pragma once
// What every tween handle can do; `Tween` and `Sequence` are the two handles.
//
// A handle is an id (slot + generation), cheap to copy and never dangling: once its
// tween is killed or has completed (tweens are killed on completion unless
// SetAutoKill(false)), every query reads false and every call does nothing.
//
// Setters chain and return the handle:
//   Tweens::LocalMoveY(hand, y - 20, 0.3f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
// Timing (delay, loops) belongs to the tween until it is put into a sequence; after
// that only the sequence is played, paused or killed.
#include <functional>

#include "engine/core/object.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_id.h"

namespace engine {

template <class Self>
class BasicTween {
public:
    BasicTween() = default;
    explicit BasicTween(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }

    // Alive: created and not yet killed (completed tweens are killed unless kept).
    bool IsActive() const;
    // Alive, not paused and not at its end.
    bool IsPlaying() const;
    // At the end of its timeline (only seen on tweens kept with SetAutoKill(false)).
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    // Seconds of one loop, or of delay plus all loops (infinity when endless).
    float Duration(bool includeLoops = true) const;
    // Seconds played so far, delay included.
    float Elapsed() const;
    int CompletedLoops() const;

    Self& SetEase(Ease ease);
    Self& SetDelay(float seconds);
    // `loops` -1 repeats forever; 0 and 1 play once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Driven by Time::unscaledDeltaTime() instead of the scaled Time::deltaTime().
    Self& SetUpdate(bool unscaledTime);
    // The object the tween animates: Tweens::Kill(target) finds it, and the tween stops
    // quietly (no callback) once the object is destroyed. Transform tweens set it.
    Self& SetTarget(const Object* target);
    // False keeps the tween after it completes (for Restart); kill it when done with it.
    Self& SetAutoKill(bool autoKill);
    // The end value is an offset from the start value (moves, scales, value tweens).
    Self& SetRelative(bool relative = true);

    // Assigning a callback replaces the previous one.
    Self& OnStart(std::function<void()> fn);         // once, when the delay is over
    Self& OnUpdate(std::function<void()> fn);        // every step after the start
    Self& OnStepComplete(std::function<void()> fn);  // at the end of every loop
    Self& OnComplete(std::function<void()> fn);      // at the end of the last loop
    Self& OnKill(std::function<void()> fn);          // when killed (also after completing)

    // Stops the tween; with `complete`, first jumps to the end (firing OnComplete).
    // Endless tweens have no end: Kill(true) just kills them.
    void Kill(bool complete = false);
    // Jumps to the end, firing what lies on the way; nothing for endless tweens.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the very start (delay included) and playing.
    void Restart();

    friend bool operator==(const BasicTween& a, const BasicTween& b) { return a.id_ == b.id_; }

protected:
    Self& self() { return static_cast<Self&>(*this); }
    TweenId id_;
};

}  // namespace engine
