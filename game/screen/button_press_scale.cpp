/*
 * Shrinks a button while it is held and brings it back on release. The attach functions add the
 * component to buttons, inactive ones included, and skip those that have it, so they can run
 * repeatedly. Press, release and disable share _pressed, _tween and _restScale.
 */
#include "game/screen/button_press_scale.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"

namespace Components {

// Copies the settings only: a clone made in mid-press must not take over the running tween or the
// pressed state.
ButtonPressScale::ButtonPressScale(const ButtonPressScale& other)
    : ComponentOf(other),
      pressedScale(other.pressedScale),
      pressDuration(other.pressDuration),
      releaseDuration(other.releaseDuration) {}

int ButtonPressScale::AttachToAll(engine::GameObject& root) {
    int added = 0;
    for (engine::ui::Button* button : root.GetComponentsInChildren<engine::ui::Button>(true)) {
        if (button->gameObject()->GetComponent<ButtonPressScale>()) continue;
        button->gameObject()->AddComponent<ButtonPressScale>();
        ++added;
    }
    return added;
}

int ButtonPressScale::AttachToAllLoaded() {
    int added = 0;
    for (engine::ui::Button* button : engine::FindObjectsOfType<engine::ui::Button>(true)) {
        engine::GameObject* go = button->gameObject();
        if (go->GetComponent<ButtonPressScale>()) continue;
        go->AddComponent<ButtonPressScale>();
        ++added;
    }
    return added;
}

void ButtonPressScale::OnPointerDown(const engine::PointerEventData& /*event*/) {
    const auto* button = gameObject()->GetComponent<engine::ui::Button>();
    if (button && !button->IsInteractable()) return;
    engine::Transform& t = transform();
    // Someone else's animation owns the scale: pressing must not fight or cut it.
    if (!_tween.IsActive() && engine::Tweens::IsTweening(&t)) return;
    // Read only at rest. A press during the release tween would otherwise store a half-grown
    // scale, and the button would shrink a little with each quick tap.
    if (!_pressed && !_tween.IsActive()) _restScale = t.localScale();
    _tween.Kill();
    _pressed = true;
    _tween = engine::Tweens::Scale(t, _restScale * pressedScale, pressDuration)
                 .SetEase(engine::Ease::OutQuad)
                 .SetUpdate(true);
}

void ButtonPressScale::OnPointerUp(const engine::PointerEventData& /*event*/) {
    if (!_pressed) return;
    _pressed = false;
    _tween.Kill();
    _tween =
        engine::Tweens::Scale(transform(), _restScale, releaseDuration).SetEase(engine::Ease::OutSine).SetUpdate(true);
}

void ButtonPressScale::OnDisable() {
    // Untouched buttons leave here, as _restScale may never have been set.
    if (!_pressed && !_tween.IsActive()) return;
    _tween.Kill();
    _pressed = false;
    transform().SetLocalScale(_restScale);
}

}  // namespace Components
