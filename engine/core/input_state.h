#pragma once
// The pointer and keys as the engine keeps them: the platform (window, script runner)
// reports the latest pointer state and key presses, and once a frame the input step
// turns the pointer into touch 0 with its phase and the keys pressed since the last step
// into this frame's key-downs. The mouse acts as touch 0. The running engine owns one; engine/input/input.h
// reads it.
#include <array>
#include <cstddef>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game reads. The platform maps a phone's back key to Escape.
enum class KeyCode { Escape, Count };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};  // screen pixels, origin bottom-left
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // Platform side: the latest pointer state (screen pixels, origin bottom-left).
    void ReportPointer(bool down, Vector2 position);
    void ReportPointerPosition(Vector2 position);
    void ReportKeyDown(KeyCode key);
    // The frame's input step.
    void BeginFrame();

    int touchCount() const { return hasTouch_ ? 1 : 0; }
    const Touch& touch() const { return touch_; }
    bool pointerDown() const { return down_; }
    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    Vector2 pointerPosition() const { return position_; }
    bool keyDownThisFrame(KeyCode key) const { return key < KeyCode::Count && keysDown_[static_cast<size_t>(key)]; }

private:
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> rawKeysDown_{};
    std::array<bool, kKeys> keysDown_{};
    bool rawDown_ = false;
    Vector2 rawPosition_{0, 0};
    bool rawPressedSinceFrame_ = false;
    bool rawReleasedSinceFrame_ = false;

    bool down_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool hasTouch_ = false;
    Vector2 position_{0, 0};
    Touch touch_;
};

}  // namespace engine
