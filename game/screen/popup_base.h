#pragma once
// Show and hide behaviour shared by every popup: a popup is open while its object is
// active. Showing activates it, scales its panel (`MainObj`) in from `OPEN_SCALE` with a
// slight overshoot and fades its dimmer (the image on the popup's own object) in, both
// on unscaled time so a fast battle does not hurry them; hiding deactivates it and runs
// `HideCallback`. The optional close button raises `CloseCallback`, then hides.
//
// Derived popups wire their own buttons in Start (calling PopupBase::Start first) and
// add a Show with arguments that fills the content and then calls PopupBase::Show.
#include <functional>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/common/base_controller.h"

namespace Controllers {

class PopupBase : public BaseController {
public:
    engine::Ref<engine::ui::Button> BtnClose;  // optional
    engine::Ref<engine::GameObject> MainObj;   // the panel that gets the opening punch
    engine::Event<> CloseCallback;             // raised by BtnClose; starts empty
    std::function<void()> HideCallback;        // run after every hide, when set

    static constexpr float OPEN_SCALE = 0.7f;
    static constexpr float OPEN_DURATION = 0.3f;
    static constexpr float DIM_DURATION = 0.2f;

    // Activates the popup and replays the opening of its panel (also when already open).
    virtual void Show();
    virtual void Hide();
    bool IsShowing() const;

    void Awake() override;
    // The wiring step, when the popup first becomes active.
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    PopupBase() = default;
    // Listeners are not copied; a copy wires its own.
    PopupBase(const PopupBase& other);

    engine::Ref<engine::Transform> _transform;

private:
    float _dimAlpha = -1;  // the dimmer's own alpha, read at the first show
};

}  // namespace Controllers
