/*
 * Makes the child objects that templates are assembled from, either visible with a mesh and
 * material or bare as position markers, and places both in the parent's local space.
 */
#include "game/scenes/template_parts.h"

#include <utility>

#include "engine/render/material.h"

namespace Scenes {

engine::GameObject* Part(engine::Transform& parent, std::string name, engine::PrimitiveType mesh,
                         const engine::Vector3& position, const engine::Vector3& size, const engine::Color& color,
                         const engine::Vector3& euler) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->size = size;
    // The object's own name is used because the `name` parameter has already been moved from.
    renderer->SetSharedMaterial(engine::Material::Create(go->name(), color));
    return go;
}

engine::Transform& Marker(engine::Transform& parent, std::string name, const engine::Vector3& position) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent);
    go->transform().SetLocalPosition(position);
    return go->transform();
}

}  // namespace Scenes
