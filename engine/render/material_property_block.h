#pragma once
// Values that override a renderer's material for that renderer alone. Copied in and
// out of a renderer, as the usual pattern is:
//   renderer->GetPropertyBlock(block);
//   block.SetTexture(MainTex, "frame_selected");
//   renderer->SetPropertyBlock(block);
// An empty block overrides nothing.
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/shader_property_set.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(int id, const Color& c) { properties_.SetColor(id, c); }
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetTexture(int id, std::string textureName) { properties_.SetTexture(id, std::move(textureName)); }
    void SetTexture(std::string_view name, std::string textureName) {
        SetTexture(Shader::PropertyToID(name), std::move(textureName));
    }
    void SetFloat(int id, float v) { properties_.SetFloat(id, v); }
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }

    // A value never set reads as clear black, an empty name and 0.
    Color GetColor(int id) const { return properties_.FindColor(id).value_or(Color::Clear()); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    std::string GetTexture(int id) const { return properties_.FindTexture(id).value_or(std::string()); }
    std::string GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return properties_.FindFloat(id).value_or(0.0f); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return properties_.Has(id); }

    bool isEmpty() const { return properties_.empty(); }
    void Clear() { properties_.Clear(); }

    const ShaderPropertySet& properties() const { return properties_; }

private:
    ShaderPropertySet properties_;
};

}  // namespace engine
