/*
 * Drives a real camera from the highest virtual camera, once per LateUpdate. A change of live
 * camera stores the current pose as the start and resets the clock; later frames mix from that
 * start towards the target until blendTime has passed, then copy the target directly.
 */
#include "engine/render/camera_blend.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

// Flat at both ends, so the move starts and stops gently: 0.25 gives about 0.16, 0.5 gives 0.5.
float EaseInOut(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float CameraBlend::blendProgress() const {
    return blending_ && blendTime > 0 ? std::clamp(elapsed_ / blendTime, 0.0f, 1.0f) : 1.0f;
}

void CameraBlend::OnEnable() {
    live_.reset();
    blending_ = false;
    justEnabled_ = true;
}

CameraPose CameraBlend::CurrentPose() const {
    CameraPose pose;
    pose.position = transform().position();
    pose.rotation = transform().rotation();
    if (const Camera* cam = GetComponent<Camera>()) pose.fieldOfView = cam->fieldOfView();
    return pose;
}

void CameraBlend::Apply(const CameraPose& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* cam = GetComponent<Camera>()) cam->SetFieldOfView(pose.fieldOfView);
}

void CameraBlend::LateUpdate() {
    VirtualCamera* best = VirtualCamera::Highest();
    const bool firstAfterEnable = justEnabled_;
    // Cleared even when no virtual camera is found, so cutOnEnable covers just the first
    // LateUpdate; one appearing later blends in.
    justEnabled_ = false;
    if (!best) {
        live_.reset();
        blending_ = false;
        return;
    }
    if (best != live_.get()) {
        // A cut only for the first pose after enabling, and only when asked.
        const bool cut = (firstAfterEnable && cutOnEnable) || blendTime <= 0;
        // During a blend this reads the pose applied last frame, so a switch continues from there
        // without a jump.
        from_ = CurrentPose();
        live_ = best;
        blending_ = !cut;
        elapsed_ = 0;
    }
    // Read again each frame, so the blend homes in on a target that is itself moving.
    const CameraPose target = best->State();
    if (!blending_) {
        Apply(target);
        return;
    }
    elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    const float t = EaseInOut(blendProgress());
    CameraPose pose;
    pose.position = glm::mix(from_.position, target.position, t);
    pose.rotation = math::Slerp(from_.rotation, target.rotation, t);
    pose.fieldOfView = math::Lerp(from_.fieldOfView, target.fieldOfView, t);
    if (elapsed_ >= blendTime) blending_ = false;
    Apply(pose);
}

void CameraBlend::RemapReferences(const CloneMap& map) { map.Remap(live_); }

}  // namespace engine
