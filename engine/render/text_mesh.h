#pragma once
// Text drawn in the world at its object's transform (floating numbers, labels).
// `characterSize` is the world height of one unit of `fontSize`; the anchor says
// which point of the text block sits on the object's position.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_list_slot.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextMesh : public ComponentOf<TextMesh> {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
    Color color_ = Color::White();
    int fontSize_ = 32;
    float characterSize_ = 0.03f;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;

private:
    friend class RenderWorld;
    RenderListSlot renderListSlot_;
};

}  // namespace engine
