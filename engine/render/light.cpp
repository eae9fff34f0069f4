/*
 * Keeps a light registered with the render world while enabled, holds intensity and range at zero
 * or above, and takes its direction from the transform.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace engine {

void Light::SetIntensity(float intensity) { intensity_ = std::max(0.0f, intensity); }
void Light::SetRange(float range) { range_ = std::max(0.0f, range); }
Vector3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() { RenderWorld::Register(this); }
void Light::OnDisable() { RenderWorld::Unregister(this); }

}  // namespace engine
