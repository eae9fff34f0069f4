/*
 * Converts points between world, viewport and screen space and builds the matching matrices.
 * Screen conversions pass through viewport space; from there ViewportToCameraSpace and the
 * camera's pose lead to the world, while CurrentProjection and ToViewport lead back. Both
 * directions and projectionMatrix rest on projectedFieldOfView, so converted points agree with the
 * drawn image. Enabling and disabling a camera registers it with RenderWorld, whose list main and
 * allCameras read.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace engine {

Camera* Camera::main() {
    // Remembers the first live camera as the fallback while the search for a tagged one goes on.
    Camera* first = nullptr;
    for (Camera* cam : allCameras()) {
        if (!cam->alive()) continue;
        if (cam->CompareTag("MainCamera")) return cam;
        if (!first) first = cam;
    }
    return first;
}

std::span<Camera* const> Camera::allCameras() {
    RenderWorld* world = RenderWorld::Find();
    return world ? world->cameras() : std::span<Camera* const>{};
}

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f); }
// Widens the angle so that the horizontal extent stays what it is at narrowestAspect. With 60
// degrees, narrowestAspect 1 and a screen of 0.5, tan(30) = 0.577 doubles to 1.155, which gives
// about 98.2 degrees.
float Camera::projectedFieldOfView() const {
    const float a = aspect();
    if (narrowestAspect <= 0 || a >= narrowestAspect || a <= 0) return fieldOfView_;
    const float halfHeight = std::tan(fieldOfView_ * 0.5f * math::kDeg2Rad) * narrowestAspect / a;
    return std::clamp(2 * std::atan(halfHeight) * math::kRad2Deg, 1.0f, 179.0f);
}

float Camera::HalfHeightPerDepth() const {
    const float a = aspect();
    // The three values are all that the tangent depends on. The cached angle starts at -1, which a
    // field of view of 1 to 179 never equals, so the first call computes.
    if (fieldOfView_ != halfHeightFov_ || narrowestAspect != halfHeightNarrowest_ || a != halfHeightAspect_) {
        halfHeightPerDepth_ = std::tan(projectedFieldOfView() * 0.5f * math::kDeg2Rad);
        halfHeightFov_ = fieldOfView_;
        halfHeightNarrowest_ = narrowestAspect;
        halfHeightAspect_ = a;
    }
    return halfHeightPerDepth_;
}

// Kept above zero because a perspective matrix with its near plane at 0 gives every point the same
// depth.
void Camera::SetNearClipPlane(float distance) { near_ = std::max(distance, 1e-4f); }
void Camera::SetFarClipPlane(float distance) { far_ = distance; }
// ToViewport divides by this size, so it must not reach zero.
void Camera::SetOrthographicSize(float size) { orthographicSize_ = std::max(size, 1e-4f); }

void Camera::SetDepth(float depth) {
    depth_ = depth;
    if (RenderWorld* world = RenderWorld::Find()) world->MarkCameraDepthChanged();
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const {
    // A height of 0 is taken as 1 to avoid dividing by zero. A width of 0 still gives aspect 0,
    // which projectedFieldOfView handles by returning the plain angle.
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

Matrix4 Camera::cameraToWorldMatrix() const {
    // The scale is fixed at 1, so scaling the camera's object does not stretch the view;
    // CurrentProjection likewise reads only position and rotation.
    return math::TRS(transform().position(), transform().rotation(), Vector3(1));
}

Matrix4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Matrix4 Camera::projectionMatrix() const {
    // The far plane must lie beyond the near plane for a usable depth range.
    const float farPlane = std::max(far_, near_ + 1e-3f);
    if (orthographic_) {
        const float h = orthographicSize_;
        const float w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, near_, farPlane);
    }
    return glm::perspectiveLH_NO(projectedFieldOfView() * math::kDeg2Rad, aspect(), near_, farPlane);
}

// Viewport 0 to 1 becomes -1 to 1, then is scaled by the view's half extents. At 90 degrees,
// aspect 2 and depth 10, the right edge (vx 1) lies at x = 20; an orthographic view has the same
// extents at any depth.
Vector3 Camera::ViewportToCameraSpace(float vx, float vy, float depth) const {
    const float nx = vx * 2 - 1;
    const float ny = vy * 2 - 1;
    if (orthographic_) return {nx * orthographicSize_ * aspect(), ny * orthographicSize_, depth};
    const float halfHeight = HalfHeightPerDepth() * depth;
    return {nx * halfHeight * aspect(), ny * halfHeight, depth};
}

// Takes the inverse rotation and the tangent once, so a batch of points can share them. The
// tangent is left at 0 for orthographic cameras, where ToViewport does not read it.
Camera::Projection Camera::CurrentProjection() const {
    return {glm::inverse(transform().rotation()),
            transform().position(),
            orthographic_,
            orthographicSize_,
            orthographic_ ? 0.0f : HalfHeightPerDepth(),
            aspect()};
}

Vector3 Camera::ToViewport(const Projection& p, const Vector3& world) {
    const Vector3 local = p.toCamera * (world - p.position);
    if (p.orthographic) {
        return {local.x / (p.orthographicSize * p.aspect) * 0.5f + 0.5f, local.y / p.orthographicSize * 0.5f + 0.5f,
                local.z};
    }
    // A point in the camera's own plane has no projection; keep the sign and avoid 0.
    const float depth = std::abs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
    // The sign of depth is kept, so a point behind the camera comes out mirrored in x and y, and
    // its negative z tells the caller so. At 90 degrees and aspect 1, a local point (5, 0, 10)
    // gives x = 5 / 10 * 0.5 + 0.5 = 0.75.
    const float halfHeight = p.halfHeightPerDepth * depth;
    return {local.x / (halfHeight * p.aspect) * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const { return ToViewport(CurrentProjection(), world); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector3 local = ViewportToCameraSpace(viewport.x, viewport.y, viewport.z);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

void Camera::WorldToScreenPoints(std::span<const Vector3> world, std::span<Vector3> screen) const {
    const Projection p = CurrentProjection();
    const float width = static_cast<float>(pixelWidth()), height = static_cast<float>(pixelHeight());
    for (size_t i = 0, n = std::min(world.size(), screen.size()); i < n; ++i) {
        // The input point is fully read before its slot is written, which is what lets both spans
        // be the same.
        const Vector3 v = ToViewport(p, world[i]);
        screen[i] = {v.x * width, v.y * height, v.z};
    }
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

CameraRay Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    // Only the direction depends on this point. Keeping it at least 1 unit past the near plane
    // leaves a non-zero difference to normalise, even if the far plane is set closer than the near
    // one. Orthographic cameras get parallel rays from the same steps.
    const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, std::max(far_, near_ + 1.0f)});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

CameraRay Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() { RenderWorld::Register(this); }
void Camera::OnDisable() { RenderWorld::Unregister(this); }

}  // namespace engine
