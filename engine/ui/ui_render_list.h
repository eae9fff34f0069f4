#pragma once
// What the window renderer draws for the UI, in draw order (bottom first): every visible
// image and text of every canvas with its screen rect (pixels, origin bottom-left), the
// final colour (the graphic's colour times its tint, alpha times its canvas groups), the
// clip of its masks, and the image or text details. Graphics that cannot be seen
// (fully transparent, empty, masked away or off the screen) are left out.
#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::ui {

enum class UiDrawKind { Image, Text };

struct UiRenderItem {
    UiDrawKind kind = UiDrawKind::Image;
    ObjectId object = kNoObject;  // the graphic's object
    std::string name;
    int sortingOrder = 0;
    Rect rect;                       // bounds of `corners`
    std::array<Vector2, 4> corners;  // lower-left, upper-left, upper-right, lower-right
    Color color;
    bool clipped = false;
    Rect clip;

    // Images.
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool keepProportions = false;
    ImageShape shape;  // colours already tinted and faded like `color`

    // Texts.
    std::string text;
    std::string font;
    float fontSize = 0;  // pixels
    FontStyle fontStyle = FontStyle::Normal;
    TextFace face = TextFace::Body;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
};

class UiRenderList {
public:
    // Brings every canvas up to date and lists what to draw.
    static std::vector<UiRenderItem> Build();
};

}  // namespace engine::ui
