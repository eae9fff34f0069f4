/*
 * Turns pointer events and the interactable state into one tint on the target graphic. The pointer
 * handlers only record flags and then call UpdateTransition, which picks the colour anew from the
 * current state instead of from the event that came in. Enabling and disabling also add the
 * control to the UI registry and take it out.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {

// The pressed and inside flags start false in the copy, so it does not begin life looking pressed.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      transition(other.transition),
      colors(other.colors),
      targetGraphic_(other.targetGraphic_),
      interactable_(other.interactable_) {}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    UpdateTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && GroupState::At(transform()).interactable; }

void Selectable::OnPointerDown(const PointerEventData& event) {
    if (event.button == PointerButton::Left) pointerDown_ = true;
    UpdateTransition();
}
void Selectable::OnPointerUp(const PointerEventData& event) {
    if (event.button == PointerButton::Left) pointerDown_ = false;
    UpdateTransition();
}
void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    UpdateTransition();
}
void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    UpdateTransition();
}

void Selectable::UpdateTransition() {
    Graphic* target = targetGraphic_.get();
    if (transition != Transition::ColorTint || !target) return;
    // Disabled wins over pressed, and pressed over highlighted. A press whose pointer has slid off
    // shows the normal colour again, though pointerDown_ stays set.
    Color c = colors.normalColor;
    if (!IsInteractable()) c = colors.disabledColor;
    else if (pointerDown_ && pointerInside_) c = colors.pressedColor;
    else if (pointerInside_) c = colors.highlightedColor;
    const float m = colors.colorMultiplier;
    // Each channel is capped at 1: a multiplier of 1.5 takes 0.78 to 1.17, which becomes 1.
    target->SetTint(
        {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)});
}

void Selectable::Awake() {
    RectTransform::Of(gameObject());
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UiRegistry::Current().Add(*this);
    UpdateTransition();
}

void Selectable::OnDisable() {
    // Cleared so that a control disabled in the middle of a press does not come back looking
    // pressed.
    pointerDown_ = pointerInside_ = false;
    if (Graphic* target = targetGraphic_.get(); target && transition == Transition::ColorTint)
        target->SetTint(Color::White());
    if (UiRegistry* registry = UiRegistry::FindCurrent()) registry->Remove(*this);
}

void Selectable::RemapReferences(const CloneMap& map) { map.Remap(targetGraphic_); }

}  // namespace engine::ui
