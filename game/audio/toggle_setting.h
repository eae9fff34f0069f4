#pragma once
// One switch of the settings popup (Music, Sound or Vibration) on a UI Toggle on the
// same object. The toggle reads inverted: "on" means the setting is OFF. Its child
// "Background" holds an image that is opaque while the setting is on and fully
// transparent while it is off.
//
// A change writes the setting at once (the data manager saves the record and tells the
// audio controller) and logs "setting_music" / "setting_sound" / "setting_vibrate" with
// the integer "value" 1 (now on) or 0 (now off).
#include "engine/core/component.h"
#include "game/common/base_controller.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace Controllers {

class ToggleSetting final : public engine::ComponentOf<ToggleSetting, BaseController> {
public:
    enum class SettingEnum { MUSIC = 0, SOUND = 1, VIBRATION = 2 };

    static constexpr const char* BACKGROUND = "Background";

    // Set in the scene.
    SettingEnum SettingType = SettingEnum::MUSIC;

    engine::ui::Toggle* toggle();
    // The stored value of this toggle's setting.
    bool SettingValue() const;

    // Shows the stored value whenever it becomes active; listens from the first time on.
    void OnEnable() override;

private:
    void ShowStoredValue();
    void OnToggleChanged(bool isOn);
    void SetBackground(bool isOn);

    engine::Ref<engine::ui::Toggle> _toggle;
    bool _listening = false;
};

}  // namespace Controllers
