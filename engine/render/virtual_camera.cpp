/*
 * Works out a camera pose from the follow and look-at targets, and picks the live camera.
 * LateUpdate advances the orbit angle first, then writes State's pose to the object's own
 * transform. State reads that transform where a target is absent, so the last written value stays
 * in force.
 */
#include "engine/render/virtual_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace engine {

void VirtualCamera::SetTarget(Transform* target) {
    follow = target;
    lookAt = target;
}

CameraPose VirtualCamera::State() const {
    CameraPose pose;
    pose.fieldOfView = fieldOfView;
    const Transform* f = follow.get();
    pose.position = f ? f->position() + math::AngleAxis(orbitAngle, {0, 1, 0}) * followOffset : transform().position();
    pose.rotation = transform().rotation();
    if (const Transform* l = lookAt.get()) {
        const Vector3 dir = l->position() - pose.position;
        // Under 1e-5 units away there is no usable direction, so the object's own rotation stays.
        if (glm::dot(dir, dir) > 1e-10f) pose.rotation = math::LookRotation(dir);
    }
    return pose;
}

VirtualCamera* VirtualCamera::Highest() {
    RenderWorld* world = RenderWorld::Find();
    if (!world) return nullptr;
    VirtualCamera* best = nullptr;
    // With >= a later entry wins a tie, so the list's order matters.
    for (VirtualCamera* v : world->virtualCameras())
        if (v->alive() && (!best || v->priority >= best->priority)) best = v;
    return best;
}

void VirtualCamera::LateUpdate() {
    // Wrapped so the angle stays small: 359 + 2 gives 1.
    orbitAngle =
        std::fmod(orbitAngle + orbitSpeed * (ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()), 360.0f);
    // The object sits where its pose is, so it reads right in scene dumps too.
    const CameraPose pose = State();
    transform().SetPositionAndRotation(pose.position, pose.rotation);
}

void VirtualCamera::OnEnable() { RenderWorld::Register(this); }
void VirtualCamera::OnDisable() { RenderWorld::Unregister(this); }

void VirtualCamera::RemapReferences(const CloneMap& map) {
    map.Remap(follow);
    map.Remap(lookAt);
}

}  // namespace engine
