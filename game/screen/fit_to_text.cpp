/*
 * Sizes a rect, and the label's own rect when that is a different one, from the label's preferred
 * width each frame, writing a size only when it differs.
 */
#include "game/screen/fit_to_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Components {

void FitToText::Fit() {
    engine::ui::Text* label = text.get();
    if (!label) return;
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(gameObject());
    const float textWidth = std::ceil(label->preferredSize().x);
    // A text 100.3 wide rounds up to 101; with padding 16 and extra 30 the width is 163, the
    // label's box 133 and its x 15, which leaves the icon's room on the left.
    const float width = std::max(minWidth, textWidth + 2 * padding + extra);
    const engine::Vector2 size = rect->sizeDelta();
    if (size.x != width) rect->SetSizeDelta({width, size.y});
    if (engine::ui::RectTransform* own = label->rectTransform(); own && own != rect) {
        const engine::Vector2 textSize = own->sizeDelta();
        const float textBox = width - extra;
        if (textSize.x != textBox) own->SetSizeDelta({textBox, textSize.y});
        own->SetAnchoredPosition({extra / 2, own->anchoredPosition().y});
    }
}

void FitToText::Start() { Fit(); }
void FitToText::LateUpdate() { Fit(); }

void FitToText::RemapReferences(const engine::CloneMap& map) { map.Remap(text); }

}  // namespace Components
