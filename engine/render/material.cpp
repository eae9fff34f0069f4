/*
 * Builds a shared material; an empty texture name leaves the texture property unset instead of
 * storing an empty one.
 */
#include "engine/render/material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::string name, const Color& color, std::string mainTexture) {
    auto m = std::make_shared<Material>(std::move(name));
    m->SetColor(color);
    if (!mainTexture.empty()) m->SetMainTexture(std::move(mainTexture));
    return m;
}

}  // namespace engine
