/*
 * Turns a screen size into one scale factor, falling back to 1 when the sizes or the constant
 * factor are not positive.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    const float sx = screenWidth / referenceResolution.x;
    const float sy = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logs gives a geometric mean: sx = 2, sy = 1 and t = 0.5 give 2^0.5, about 1.41, not
    // 1.5.
    return std::pow(2.0f, std::log2(sx) * (1 - t) + std::log2(sy) * t);
}

}  // namespace engine::ui
