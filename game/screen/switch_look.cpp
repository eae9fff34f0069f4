/*
 * Mirrors a Toggle's state in a knob, a track colour and a caption. LateUpdate polls the toggle
 * and calls Show only when the reading differs from `_shown`; OnEnable always calls it, without a
 * slide.
 */
#include "game/screen/switch_look.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace Components {

bool SwitchLook::ShowsOn() const {
    const engine::ui::Toggle* t = toggle.get();
    if (!t) t = gameObject()->GetComponent<engine::ui::Toggle>();
    // The comparison acts as an exclusive or: a toggle that is on with `inverted` set reads OFF.
    // With no toggle at all the result is OFF.
    return t && (t->isOn() != inverted);
}

void SwitchLook::OnEnable() {
    if (!toggle) toggle = GetComponent<engine::ui::Toggle>();
    Show(ShowsOn(), false);
}

void SwitchLook::LateUpdate() {
    const bool on = ShowsOn();
    if (_shown != (on ? 1 : 0)) Show(on, _shown >= 0);
}

void SwitchLook::Show(bool on, bool animate) {
    _shown = on ? 1 : 0;
    if (engine::ui::Image* back = track.get()) back->SetColor(on ? onColor : offColor);
    if (engine::ui::Text* text = caption.get()) {
        text->SetText(on ? ON_TEXT : OFF_TEXT);
        // The caption takes the half the knob left.
        if (engine::ui::RectTransform* rect = text->rectTransform())
            rect->SetAnchoredPosition({on ? -travel * 0.5f : travel * 0.5f, rect->anchoredPosition().y});
    }
    engine::ui::RectTransform* k = knob.get();
    if (!k) return;
    const engine::Vector2 to{on ? travel : -travel, k->anchoredPosition().y};
    // An earlier slide would keep moving the knob, so it is stopped first. With travel 60, ON puts
    // the knob at x = 60 and the caption at -30.
    engine::Tweens::Kill(k);
    if (animate && slideDuration > 0)
        engine::ui::DOAnchorPos(k, to, slideDuration).SetEase(engine::Ease::OutQuad).SetUpdate(true);
    else k->SetAnchoredPosition(to);
}

void SwitchLook::RemapReferences(const engine::CloneMap& map) {
    map.Remap(toggle);
    map.Remap(knob);
    map.Remap(track);
    map.Remap(caption);
}

}  // namespace Components
