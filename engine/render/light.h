#pragma once
// A scene light. Directional lights shine along their transform's forward axis; point
// lights shine from their position out to `range`. Switching the component off (or
// deactivating its object) takes the light out of the scene.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_list_slot.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public ComponentOf<Light> {
public:
    LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity);
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float range() const { return range_; }
    void SetRange(float range);

    // World direction the light travels in (directional lights).
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType type_ = LightType::Directional;
    float intensity_ = 1;
    Color color_ = Color::White();
    float range_ = 10;

private:
    friend class RenderWorld;
    RenderListSlot renderListSlot_;
};

}  // namespace engine
