#include "engine/input/input.h"

#include "engine/core/engine.h"

namespace engine {

void InputState::ReportPointer(bool down, Vector2 position) {
    if (down && !rawDown_) rawPressedSinceFrame_ = true;
    if (!down && rawDown_) rawReleasedSinceFrame_ = true;
    rawDown_ = down;
    rawPosition_ = position;
}

void InputState::ReportPointerPosition(Vector2 position) { rawPosition_ = position; }

void InputState::ReportKeyDown(KeyCode key) {
    if (key < KeyCode::Count) rawKeysDown_[static_cast<size_t>(key)] = true;
}

void InputState::BeginFrame() {
    keysDown_ = rawKeysDown_;
    rawKeysDown_ = {};
    const Vector2 previous = position_;
    pressed_ = released_ = false;
    if (!down_) {
        if (rawPressedSinceFrame_ || rawDown_) {
            // A press and release between two frames: the press now, the release next frame.
            pressed_ = down_ = true;
            rawPressedSinceFrame_ = false;
            if (rawDown_) rawReleasedSinceFrame_ = false;
        }
    } else if (rawReleasedSinceFrame_ || !rawDown_) {
        released_ = true;
        down_ = false;
        rawReleasedSinceFrame_ = false;
    }
    position_ = rawPosition_;

    if (pressed_) {
        hasTouch_ = true;
        touch_ = Touch{0, position_, {0, 0}, TouchPhase::Began};
    } else if (released_) {
        hasTouch_ = true;
        touch_ = Touch{0, position_, position_ - previous, TouchPhase::Ended};
    } else if (down_) {
        hasTouch_ = true;
        const Vector2 delta = position_ - previous;
        touch_ = Touch{0, position_, delta, (delta.x != 0 || delta.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary};
    } else {
        hasTouch_ = false;
    }
}

int Input::touchCount() { return Engine::Current().input().touchCount(); }
Touch Input::GetTouch(int index) {
    const InputState& s = Engine::Current().input();
    return index == 0 && s.touchCount() > 0 ? s.touch() : Touch{};
}
bool Input::GetMouseButton(int button) { return button == 0 && Engine::Current().input().pointerDown(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && Engine::Current().input().pressedThisFrame(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Engine::Current().input().releasedThisFrame(); }
Vector2 Input::mousePosition() { return Engine::Current().input().pointerPosition(); }
bool Input::GetKeyDown(KeyCode key) { return Engine::Current().input().keyDownThisFrame(key); }

}  // namespace engine
