/*
 * Latches pointer and key reports between frames, then turns them once a frame into at most one
 * pointer edge, press or release, and the matching phase of touch 0.
 */
#include "engine/core/input_state.h"

namespace engine {

void InputState::ReportPointer(bool down, Vector2 position) {
    // Only a change of state is latched, so repeated reports of a held pointer start no new press.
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
            // With the pointer down again, a latched release predates this press; left set, it
            // would end the touch next frame.
            if (rawDown_) rawReleasedSinceFrame_ = false;
        }
    } else if (rawReleasedSinceFrame_ || !rawDown_) {
        released_ = true;
        down_ = false;
        // A latched press is kept: release and re-press between two frames give Ended now, Began
        // next frame.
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
        touch_ =
            Touch{0, position_, delta, (delta.x != 0 || delta.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary};
    } else {
        hasTouch_ = false;
    }
}

}  // namespace engine
