#pragma once
// Put on a real camera: it takes the pose (position, rotation, field of view) of the
// live virtual camera (VirtualCamera::Highest) every LateUpdate. When the live one
// changes, it eases from wherever the camera is at that moment to the new one over
// `blendTime` seconds (mid-blend switches stay smooth). When the component becomes
// enabled it eases in from the camera's own pose as well, unless `cutOnEnable`.
// With no virtual camera enabled, or with the component switched off, the camera
// stays where it is.
#include "engine/core/component.h"
#include "engine/render/virtual_camera.h"

namespace engine {

class CameraBlend : public ComponentOf<CameraBlend> {
public:
    float blendTime = 2;
    bool ignoreTimeScale = false;
    bool cutOnEnable = false;

    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // 0 at the start of a blend to 1 at its end (1 when not blending).
    float blendProgress() const;

    void OnEnable() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    CameraPose CurrentPose() const;
    void Apply(const CameraPose& pose);

    Ref<VirtualCamera> live_;
    bool justEnabled_ = false;
    bool blending_ = false;
    float elapsed_ = 0;
    CameraPose from_;
};

}  // namespace engine
