/*
 * Measures a label through the UI registry and, for best fit, searches by bisection for the font
 * size to draw.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {

Vector2 Text::preferredSize() const {
    return UiRegistry::Current().MeasureText(text_, fontSize_, fontStyle_, lineSpacing_, face_);
}

int Text::resolvedFontSize() const {
    if (!bestFit_) return fontSize_;
    // Swapped limits collapse to the smaller one: min 40 and max 10 give lo = hi = 10.
    const int lo = std::max(1, std::min(minSize_, maxSize_));
    const int hi = std::max(lo, maxSize_);
    const Vector2 box = rectTransform()->size();
    UiRegistry& registry = UiRegistry::Current();
    auto fits = [&](int size) {
        const Vector2 s = registry.MeasureText(text_, size, fontStyle_, lineSpacing_, face_);
        return s.x <= box.x && s.y <= box.y;
    };
    // Measured size grows with the font size, so the largest fitting size is a boundary.
    if (!fits(lo)) return lo;
    // `good` always fits and `bad` is too big or out of range; limits 10 and 40 start at 10 and 41
    // and try 25 first.
    int good = lo, bad = hi + 1;
    while (bad - good > 1) {
        const int mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    return good;
}

}  // namespace engine::ui
