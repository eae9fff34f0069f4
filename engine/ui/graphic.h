#pragma once
// Base of everything drawn on a canvas (Image, Text). A graphic has a colour, whose
// alpha combines with the CanvasGroups above it, and a tint that selectables use for
// their pressed and disabled looks without touching the colour the game set.
// A graphic with `raycastTarget` takes the pointer (and blocks what lies under it).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Multiplies the colour when drawn (selectable transitions, toggle marks).
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object, or none.
    Canvas* canvas() const;

    // Whether a screen point falls on this graphic (its rect by default).
    virtual bool HitTest(Vector2 screenPoint) const;

    void Awake() override;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
