#pragma once
// A ray out of a camera: where it starts (on the near plane) and the unit direction it
// points to. Its own name because the physics module has a Ray of its own; pass the
// two vectors on: Physics::Raycast(ray.origin, ray.direction, ...).
#include "engine/core/math.h"

namespace engine {

struct CameraRay {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
