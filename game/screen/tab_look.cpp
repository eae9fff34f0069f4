/*
 * Polls the background image's sprite and restyles the tab when its selected state flips.
 */
#include "game/screen/tab_look.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Components {

bool TabLook::IsActive() const {
    const auto* image = gameObject()->GetComponent<engine::ui::Image>();
    return image && image->isActiveAndEnabled() && image->sprite() == activeSprite;
}

void TabLook::LateUpdate() {
    const bool active = IsActive();
    if (_shown != (active ? 1 : 0)) Apply(active);
}

void TabLook::Apply(bool active) {
    auto* rect = engine::ui::RectTransform::Of(gameObject());
    // The rest height is taken only before the first look, so drops do not add up: with rest 100
    // and drop 8 the tab moves between 100 and 92.
    if (_shown < 0) _restY = rect->anchoredPosition().y;
    _shown = active ? 1 : 0;
    if (auto* image = gameObject()->GetComponent<engine::ui::Image>())
        image->SetShape(active ? activeShape : idleShape);
    const float scale = active ? 1.0f : idleScale;
    transform().SetLocalScale({scale, scale, 1});
    rect->SetAnchoredPosition({rect->anchoredPosition().x, active ? _restY : _restY - idleDrop});
}

}  // namespace Components
