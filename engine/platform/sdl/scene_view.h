#pragma once
// One camera's view of the scene, as the 3D passes need it.
#include "engine/core/math.h"

namespace engine::sdl {

struct SceneView {
    Matrix4 view{1};
    Matrix4 projection{1};
    Matrix4 viewProjection{1};
    Vector3 position{0, 0, 0};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    Vector3 forward{0, 0, 1};
    float viewportHeight = 0;  // pixels; 0: unknown (everything drawn in full detail)

    // Distance in front of the camera (for back-to-front sorting).
    float Depth(const Vector3& world) const { return glm::dot(world - position, forward); }
};

}  // namespace engine::sdl
