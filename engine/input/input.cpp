/*
 * Answers input queries from the running engine's input state, looked up on each call, and stores
 * nothing itself. Only touch index 0 and mouse button 0 carry data: other indexes give a default
 * Touch, other buttons give false.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"

namespace engine {

bool Input::GetKeyDown(KeyCode key) { return Engine::Current().input().keyDownThisFrame(key); }
int Input::touchCount() { return Engine::Current().input().touchCount(); }
Touch Input::GetTouch(int index) {
    const InputState& s = Engine::Current().input();
    return index == 0 && s.touchCount() > 0 ? s.touch() : Touch{};
}
bool Input::GetMouseButton(int button) { return button == 0 && Engine::Current().input().pointerDown(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && Engine::Current().input().pressedThisFrame(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Engine::Current().input().releasedThisFrame(); }
Vector2 Input::mousePosition() { return Engine::Current().input().pointerPosition(); }

}  // namespace engine
