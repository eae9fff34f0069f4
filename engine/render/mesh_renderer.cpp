/*
 * Resolves what a renderer draws with, asking its property block first, then its material, then a
 * default. The flag ownsMaterial_ says whether the material is this renderer's private copy:
 * material() clones on demand and sets it, SetSharedMaterial clears it, and the copy constructor
 * reads it.
 */
#include "engine/render/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace engine {
namespace {
// EffectiveTexture returns a reference, so the fallback must outlive the call.
const std::string kNoTexture;
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf(other),
      mesh(other.mesh),
      size(other.size),
      sharedMaterial_(other.sharedMaterial_),
      ownsMaterial_(other.ownsMaterial_),
      block_(other.block_) {
    // The initialiser copied only the pointer; without this clone, both renderers would edit one
    // material they each believe they own.
    if (ownsMaterial_ && sharedMaterial_) sharedMaterial_ = std::make_shared<Material>(*sharedMaterial_);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

Color MeshRenderer::EffectiveColor(int id) const {
    if (auto c = block_.properties().FindColor(id)) return *c;
    if (sharedMaterial_) return sharedMaterial_->GetColor(id);
    return Color::White();
}

const std::string& MeshRenderer::EffectiveTexture(int id) const {
    if (const std::string* t = block_.properties().FindTextureName(id)) return *t;
    if (sharedMaterial_)
        if (const std::string* t = sharedMaterial_->properties().FindTextureName(id)) return *t;
    return kNoTexture;
}

Matrix4 MeshRenderer::modelMatrix() const { return glm::scale(transform().localToWorldMatrix(), size); }

void MeshRenderer::OnEnable() { RenderWorld::Register(this); }
void MeshRenderer::OnDisable() { RenderWorld::Unregister(this); }

}  // namespace engine
