#pragma once
// A camera: how the world is projected onto the screen, and the conversions between
// world, screen and viewport points.
//
// Conventions (shared with engine/input and the renderer):
//   world and camera space: +X right, +Y up, +Z forward (the camera looks along its +Z);
//   screen points: pixels of engine::Screen, origin bottom-left, z = distance in front
//     of the camera along its forward axis (world units);
//   viewport points: (0, 0) bottom-left to (1, 1) top-right, z as for screen points.
// The camera always covers the whole screen.
//
// worldToCameraMatrix() maps world points into camera space (+Z forward, no flip);
// projectionMatrix() maps camera space to GL clip space (x right, y up, depth -1 at the
// near plane to +1 at the far plane). Seen through them, a triangle whose
// cross(b - a, c - a) points towards the camera is wound clockwise on screen.
#include <span>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera_ray.h"
#include "engine/render/render_list_slot.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public ComponentOf<Camera> {
public:
    // The enabled camera tagged "MainCamera" (the first one enabled), else the first
    // enabled camera; none when no camera is enabled.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static std::span<Camera* const> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    // Vertical field of view in degrees, kept within [1, 179].
    float fieldOfView() const { return fieldOfView_; }
    // The narrowest screen shape (width / height) the view is framed for; 0 for none. On a
    // narrower screen the view widens until it spans what it spans at this shape, so what
    // stands at the sides stays in view (a zoom still zooms).
    float narrowestAspect = 0;
    // The vertical angle the projection uses: fieldOfView, widened for narrowestAspect.
    float projectedFieldOfView() const;
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance);

    const Color& backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Half the height of the view in world units (orthographic cameras).
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);

    // Cameras draw from the lowest depth to the highest (RenderWorld::camerasByDepth).
    float depth() const { return depth_; }
    void SetDepth(float depth);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height of the screen

    Matrix4 worldToCameraMatrix() const;
    Matrix4 cameraToWorldMatrix() const;
    Matrix4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // WorldToScreenPoint of every point of `world` into `screen` (as many as the shorter
    // holds; the same span may be both), with the camera's pose and screen read once.
    void WorldToScreenPoints(std::span<const Vector3> world, std::span<Vector3> screen) const;
    // `screen` is (x pixels, y pixels, distance in front of the camera).
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    // A ray from the near plane through the screen point (z is ignored), pointing away
    // from the camera; the direction is normalised.
    CameraRay ScreenPointToRay(const Vector3& screen) const;
    CameraRay ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0)); }
    CameraRay ViewportPointToRay(const Vector3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // What a world point's projection reads of the camera and the screen.
    struct Projection {
        Quaternion toCamera;  // the inverse of the camera's world rotation
        Vector3 position;
        bool orthographic;
        float orthographicSize;
        float halfHeightPerDepth;
        float aspect;
    };
    Projection CurrentProjection() const;
    static Vector3 ToViewport(const Projection& p, const Vector3& world);
    // Camera-space point on the plane `depth` in front of the camera for a viewport point.
    Vector3 ViewportToCameraSpace(float vx, float vy, float depth) const;
    // tan(projectedFieldOfView / 2): half the view's height one unit in front, kept
    // while the angle, the narrowest aspect and the screen's aspect stay (a crowd of
    // points projected in one frame pays the tangents once).
    float HalfHeightPerDepth() const;

    mutable float halfHeightFov_ = -1;
    mutable float halfHeightNarrowest_ = -1;
    mutable float halfHeightAspect_ = -1;
    mutable float halfHeightPerDepth_ = 0;

    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 0};
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float depth_ = 0;

private:
    friend class RenderWorld;
    RenderListSlot renderListSlot_;
};

}  // namespace engine
