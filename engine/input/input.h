#pragma once
// Touch and key input as the game reads it: the running engine's touch 0 and pointer, as they
// stood at this frame's input step (engine/core/input_state.h). The mouse acts as
// touch 0.
#include "engine/core/input_state.h"
#include "engine/core/math.h"

namespace engine {

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // True in the one frame after the key went down.
    static bool GetKeyDown(KeyCode key);
};

}  // namespace engine
