#pragma once
// How a surface looks: a tint ("_Color", white by default) and a texture by name
// ("_MainTex", none by default), plus any other named values. Renderers share a
// material through a shared_ptr; a change to it shows on every renderer using it.
// For a change on one renderer only, use a MaterialPropertyBlock.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/shader_property_set.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}
    static std::shared_ptr<Material> Create(std::string name, const Color& color = Color::White(),
                                            std::string mainTexture = {});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Color color() const { return GetColor(Shader::ColorId); }
    void SetColor(const Color& c) { SetColor(Shader::ColorId, c); }
    std::string mainTexture() const { return GetTexture(Shader::MainTexId); }
    void SetMainTexture(std::string textureName) { SetTexture(Shader::MainTexId, std::move(textureName)); }

    void SetColor(int id, const Color& c) { properties_.SetColor(id, c); }
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    // White for "_Color" and for a colour never set, as an untinted surface.
    Color GetColor(int id) const { return properties_.FindColor(id).value_or(Color::White()); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetTexture(int id, std::string textureName) { properties_.SetTexture(id, std::move(textureName)); }
    void SetTexture(std::string_view name, std::string textureName) {
        SetTexture(Shader::PropertyToID(name), std::move(textureName));
    }
    std::string GetTexture(int id) const { return properties_.FindTexture(id).value_or(std::string()); }
    std::string GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    void SetFloat(int id, float v) { properties_.SetFloat(id, v); }
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    float GetFloat(int id) const { return properties_.FindFloat(id).value_or(0.0f); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return properties_.Has(id); }

    const ShaderPropertySet& properties() const { return properties_; }

private:
    std::string name_;
    ShaderPropertySet properties_;
};

}  // namespace engine
