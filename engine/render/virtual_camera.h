#pragma once
// A camera pose to be taken by a real camera through its CameraBlend: it follows a
// target at an offset, may orbit it, and looks at a second target.
//
// Position: the follow target's position plus `followOffset` turned by `orbitAngle`
// degrees about the world Y axis (`orbitSpeed` degrees per second advance the angle);
// without a follow target, the object's own position. Rotation: looking at the look-at
// target; without one, the object's own rotation. The highest `priority` among enabled
// virtual cameras is the live one (on a tie, the one enabled last).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_list_slot.h"

namespace engine {

struct CameraPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

class VirtualCamera : public ComponentOf<VirtualCamera> {
public:
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0, 1, -5};
    float orbitSpeed = 0;
    float orbitAngle = 0;
    float fieldOfView = 60;
    int priority = 10;
    bool ignoreTimeScale = false;

    // Points both targets at one transform (the usual "follow and look at" set-up).
    void SetTarget(Transform* target);

    // Where the camera should be now.
    CameraPose State() const;

    // The live one among enabled virtual cameras; none when none is enabled.
    static VirtualCamera* Highest();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    friend class RenderWorld;
    RenderListSlot renderListSlot_;
};

}  // namespace engine
