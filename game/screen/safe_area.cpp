/*
 * Converts the screen's safe area into anchor fractions of the parent rect. Apply stores the area,
 * screen size and flag it used; Update compares them with the current ones each frame and calls
 * Apply again on a difference.
 */
#include "game/screen/safe_area.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace Components {

std::pair<engine::Vector2, engine::Vector2> SafeArea::AnchorsFor(const engine::Rect& safe, int screenWidth,
                                                                 int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || safe.width <= 0 || safe.height <= 0) return {{0, 0}, {1, 1}};
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    // On a 1000 x 2000 screen, a full-width area from y = 100 with height 1800 gives anchors (0,
    // 0.05) and (1, 0.95).
    const engine::Vector2 min{std::clamp(safe.x / w, 0.0f, 1.0f), std::clamp(safe.y / h, 0.0f, 1.0f)};
    // Using min as the lower bound keeps the anchors in order even when the area lies wholly off
    // the screen.
    const engine::Vector2 max{std::clamp((safe.x + safe.width) / w, min.x, 1.0f),
                              std::clamp((safe.y + safe.height) / h, min.y, 1.0f)};
    return {min, max};
}

void SafeArea::Apply() {
    const engine::Rect safe = engine::Screen::safeArea();
    _lastSafe = safe;
    _lastWidth = engine::Screen::width();
    _lastHeight = engine::Screen::height();

    auto* rect = engine::ui::RectTransform::Of(gameObject());
    const auto [min, max] = AnchorsFor(safe, _lastWidth, _lastHeight);
    rect->SetAnchors(min, max);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});

    // Stored before the early return, so that Update does not see a changed flag every frame.
    _shapeFitted = fitWindowShape;
    if (!fitWindowShape) return;
    // Climbs past nested canvases and stops at the first root canvas.
    for (engine::Transform* t = &transform(); t; t = t->parent()) {
        auto* canvas = t->gameObject()->GetComponent<engine::ui::Canvas>();
        if (!canvas || !canvas->isRootCanvas()) continue;
        if (auto* scaler = canvas->gameObject()->GetComponent<engine::ui::CanvasScaler>())
            scaler->screenMatchMode = engine::ui::ScreenMatchMode::Expand;
        break;
    }
}

void SafeArea::OnEnable() { Apply(); }

void SafeArea::Update() {
    if (engine::Screen::safeArea() != _lastSafe || engine::Screen::width() != _lastWidth ||
        engine::Screen::height() != _lastHeight || fitWindowShape != _shapeFitted)
        Apply();
}

}  // namespace Components
