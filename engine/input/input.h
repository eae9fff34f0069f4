#pragma once
// Touch input. The platform (window, script runner) reports the pointer; once a frame
// the input step turns it into touch 0 with its phase. The mouse acts as touch 0.
#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // screen pixels, origin bottom-left
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // Platform side: the latest pointer state (screen pixels, origin bottom-left).
    void ReportPointer(bool down, Vector2 position);
    void ReportPointerPosition(Vector2 position);
    // The frame's input step.
    void BeginFrame();

    int touchCount() const { return hasTouch_ ? 1 : 0; }
    const Touch& touch() const { return touch_; }
    bool pointerDown() const { return down_; }
    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    Vector2 pointerPosition() const { return position_; }

private:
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

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
};

}  // namespace engine
