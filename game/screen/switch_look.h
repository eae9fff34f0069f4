#pragma once
// The look of an on/off switch on a Toggle: a knob that slides to the right end while
// the switch reads ON and to the left end while it reads OFF, the track in `onColor` or
// `offColor`, and a caption "ON" / "OFF" on the side the knob left free. The knob
// slides in `slideDuration` of unscaled time; the first look, and any while the object
// was off, is set at once.
//
// `inverted` reads the toggle the other way round (for toggles whose "on" means the
// setting is off, as the settings popup's switches are).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Components {

class SwitchLook final : public engine::ComponentOf<SwitchLook> {
public:
    static constexpr const char* ON_TEXT = "ON";
    static constexpr const char* OFF_TEXT = "OFF";

    engine::Ref<engine::ui::Toggle> toggle;  // the Toggle on the same object when unset
    engine::Ref<engine::ui::RectTransform> knob;
    engine::Ref<engine::ui::Image> track;
    engine::Ref<engine::ui::Text> caption;
    bool inverted = false;
    engine::Color onColor{0.30f, 0.69f, 0.31f, 1};
    engine::Color offColor{0.55f, 0.55f, 0.58f, 1};
    float travel = 60;  // canvas units from the centre to the knob at either end
    float slideDuration = 0.15f;

    // Whether the switch reads ON now (the toggle's state, inverted when asked).
    bool ShowsOn() const;

    void OnEnable() override;
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Show(bool on, bool animate);

    int _shown = -1;  // -1 before the first look, else 0 (OFF) or 1 (ON)
};

}  // namespace Components
