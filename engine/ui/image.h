#pragma once
// A coloured rectangle, optionally showing a sprite (by name; the renderer resolves it).
// `Filled` images show `fillAmount` of themselves, for bars and radial timers.
#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };

// The outline the renderer gives an image, in canvas units: rounded corners, a border
// drawn inside the rect in its own colour, and a soft shadow offset beneath it. With a
// transparent border colour the border is a ring of the image's own colour and the
// inside stays empty. A transparent shadow colour means no shadow. The shadow lies
// outside the rect: it is drawn but neither takes the pointer nor counts in layout.
struct ImageShape {
    float cornerRadius = 0;
    float borderWidth = 0;
    Color borderColor{0, 0, 0, 0};
    Color shadowColor{0, 0, 0, 0};
    Vector2 shadowOffset{0, 0};
    float shadowSoftness = 0;

    bool operator==(const ImageShape&) const = default;
};
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public ComponentOf<Image, Graphic> {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }

    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the starting edge.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    // Draw the sprite at its own width-to-height ratio inside the rect.
    bool keepProportions() const { return keepProportions_; }
    void SetKeepProportions(bool v) { keepProportions_ = v; }
    // Corners, border and shadow; a radius here wins over a "rounded:R" sprite name.
    const ImageShape& shape() const { return shape_; }
    void SetShape(const ImageShape& shape) { shape_ = shape; }

private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool keepProportions_ = false;
    ImageShape shape_;
};

}  // namespace engine::ui
