#pragma once
// What a pointer event tells its receiver: where the pointer is and was pressed, what
// it pressed, and how far it moved since the last frame. The event system keeps one
// for touch 0 from press to release; receivers get it by const reference and must
// copy what they want to keep (the object fields are weak references).
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

enum class PointerButton { Left, Right, Middle };

// One hit of a UI or world ray cast.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector2 screenPosition{0, 0};
    Vector3 worldPosition{0, 0, 0};  // world hits only: the point on the collider
    float distance = 0;              // world hits only
    bool isWorld = false;            // false: a UI graphic
};

struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vector2 position{0, 0};       // screen pixels, origin bottom-left
    Vector2 pressPosition{0, 0};  // where the current press began
    Vector2 delta{0, 0};          // movement since the previous frame

    // The object whose handler took the press (a button, a toggle, a world collider's
    // object), the object actually under the pointer at the press, and the drag target.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;  // the UI object under the pointer now

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;  // cleared once a drag takes the pointer
    bool dragging = false;
    int clickCount = 0;
    double clickTime = 0;  // unscaled time of the last click
};

}  // namespace engine
