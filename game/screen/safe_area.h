#pragma once
// Keeps a UI rect inside the screen's safe area (the part of the display no notch,
// rounded corner or system bar covers). Put it on a rect that stretches over a root
// canvas: its anchors follow engine::Screen::safeArea() whenever the screen or the safe
// area changes, and its edges sit on the anchors.
//
// With `fitWindowShape`, the root canvas above also keeps the whole 1080 x 1920 reference
// layout on screen at any window shape (its scaler expands), so centred panels are
// never cut on a wide window.
#include <utility>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace Components {

class SafeArea final : public engine::ComponentOf<SafeArea> {
public:
    bool fitWindowShape = false;

    // The anchors (min, max) that cover `safe` on a screen of that size; the whole
    // parent when the screen or the area is empty. Clamped to the screen.
    static std::pair<engine::Vector2, engine::Vector2> AnchorsFor(const engine::Rect& safe, int screenWidth,
                                                                  int screenHeight);

    // Applies the current safe area now.
    void Apply();

    void OnEnable() override;
    void Update() override;

private:
    engine::Rect _lastSafe{-1, -1, -1, -1};
    int _lastWidth = -1;
    int _lastHeight = -1;
    bool _shapeFitted = false;
};

}  // namespace Components
