#pragma once
// A pressable control. A click (press and release over this same button) raises
// `onClick` when the button is active and interactable, its CanvasGroups included.
// A press that slides off and is released elsewhere, or that turns into a drag of a
// scroll view, does not click.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button final : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
public:
    Button() = default;
    // Listeners added at run time are not copied (Instantiate wires its own).
    Button(const Button& other);

    Event<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine::ui
