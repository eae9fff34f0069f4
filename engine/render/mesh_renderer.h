#pragma once
// Draws a primitive mesh at its object's transform with a material.
//
// `mesh` picks the shape and `size` scales the unit primitive (see mesh.h) in the
// object's local space, before its transform. The material is shared with whatever
// else uses it; a property block set on this renderer overrides it for this renderer
// only. Switching the component off hides it (SetEnabled(false)).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list_slot.h"

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MeshRenderer() = default;
    // A copy (Instantiate) gets its own copy of an own material, never a shared one.
    MeshRenderer(const MeshRenderer& other);

    PrimitiveType mesh = PrimitiveType::Box;
    Vector3 size{1, 1, 1};

    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first use a copy of the shared one (or a new
    // white one) replaces it here, so later changes touch this renderer alone.
    Material& material();

    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    // What to draw with: the property block's value, else the material's, else white /
    // no texture.
    Color EffectiveColor() const { return EffectiveColor(Shader::ColorId); }
    Color EffectiveColor(int id) const;
    const std::string& EffectiveTexture() const { return EffectiveTexture(Shader::MainTexId); }
    const std::string& EffectiveTexture(int id) const;

    // The object's local-to-world matrix with `size` applied.
    Matrix4 modelMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    MaterialPropertyBlock block_;

private:
    friend class RenderWorld;
    RenderListSlot renderListSlot_;
};

}  // namespace engine
