/*
 * Copies the main camera's ray through a screen point into a PickRay that ends at the far plane,
 * leaving `out` untouched when there is no main camera.
 */
#include "engine/ui/main_camera_ray.h"

#include "engine/render/camera.h"

namespace engine::ui {

bool MainCameraRay(Vector2 screenPoint, PickRay& out) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const CameraRay ray = camera->ScreenPointToRay(screenPoint);
    out.origin = ray.origin;
    out.direction = ray.direction;
    out.maxDistance = camera->farClipPlane();
    return true;
}

}  // namespace engine::ui
