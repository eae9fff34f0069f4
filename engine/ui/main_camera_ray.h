#pragma once
// The pick ray of the main camera through a screen point, as plain vectors.
//
// Kept apart from the event system because the render and physics modules each define
// their own engine::Ray: the camera's ray is read here, where only the render headers
// are seen, and cast with the physics module's vector overload elsewhere.
#include "engine/core/math.h"

namespace engine::ui {

struct PickRay {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    float maxDistance = 0;  // to the camera's far plane
};

// False when no camera is enabled.
bool MainCameraRay(Vector2 screenPoint, PickRay& out);

}  // namespace engine::ui
