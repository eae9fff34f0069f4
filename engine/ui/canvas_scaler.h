#pragma once
// How a root canvas scales with the screen. The default fits a 1080 x 1920 reference
// layout, weighing width and height equally (in log space, so a screen twice as wide
// and half as tall keeps scale 1).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// MatchWidthOrHeight blends by `matchWidthOrHeight` (0 width, 1 height); Expand keeps the
// whole reference layout on screen; Shrink fills the screen with it.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public ComponentOf<CanvasScaler> {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // ConstantPixelSize only

    // Canvas units to pixels for a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine::ui
