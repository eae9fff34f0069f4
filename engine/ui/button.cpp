/*
 * Lets through only left clicks on an active, interactable control before invoking the listeners;
 * other clicks are dropped silently.
 */
#include "engine/ui/button.h"

namespace engine::ui {

Button::Button(const Button& other) : ComponentOf<Button, Selectable>(other), IPointerClickHandler(other) {}

void Button::OnPointerClick(const PointerEventData& event) {
    if (event.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine::ui
