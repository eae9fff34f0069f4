#pragma once
// A button that gives under the finger: pressing it shrinks it to `pressedScale` of its
// rest size, releasing it springs back, both as short tweens on unscaled time (a battle
// at 5x speed does not hurry the UI). Goes on the object of a Button, which receives
// the same press and release.
//
// The rest size is taken at the press (not while springing back). A button that is not
// interactable, or whose transform another tween is animating (an entry bounce, an
// endless pulse), is left alone. Turning the object off puts it back at rest at once.
//
//   Components::ButtonPressScale::AttachToAll(*popupRoot);   // every Button below
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_handlers.h"

namespace Components {

class ButtonPressScale final : public engine::ComponentOf<ButtonPressScale>,
                               public engine::ui::IPointerDownHandler,
                               public engine::ui::IPointerUpHandler {
public:
    float pressedScale = 0.95f;
    float pressDuration = 0.08f;
    float releaseDuration = 0.12f;

    // Adds the component to every Button at or below `root` (inactive ones included)
    // that has none yet; returns how many were added.
    static int AttachToAll(engine::GameObject& root);
    // The same for every Button of the loaded scenes and the persistent objects.
    static int AttachToAllLoaded();

    ButtonPressScale() = default;
    // A copy starts at rest, with no tween of its own.
    ButtonPressScale(const ButtonPressScale& other);

    bool isPressed() const { return _pressed; }

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void OnDisable() override;

private:
    bool _pressed = false;
    engine::Vector3 _restScale{1, 1, 1};
    engine::Tween _tween;
};

}  // namespace Components
