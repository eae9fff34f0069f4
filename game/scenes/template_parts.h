#pragma once
// The pieces the unit and boss templates are built from: coloured primitives and empty
// anchor objects placed under a parent.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

namespace Scenes {

// One visible part: a child object with a primitive of `size` at `position`, in its
// own material of `color`.
engine::GameObject* Part(engine::Transform& parent, std::string name, engine::PrimitiveType mesh,
                         const engine::Vector3& position, const engine::Vector3& size, const engine::Color& color,
                         const engine::Vector3& euler = engine::Vector3(0));

// An empty child at `position`: a point the unit's code looks up (shots, health bar, effects).
engine::Transform& Marker(engine::Transform& parent, std::string name, const engine::Vector3& position);

}  // namespace Scenes
