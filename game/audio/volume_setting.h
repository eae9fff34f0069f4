#pragma once
// A volume slider of the settings popup (Music or Sound) on a UI Slider on the same
// object, 0 to 1. It shows the stored volume whenever it becomes active, and a change
// stores the volume at once and applies it (AudioController::SetMusicVolume /
// SetSoundVolume). Its child "Value" shows the volume as a percentage.
#include "engine/core/component.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/common/base_controller.h"

namespace Controllers {

class VolumeSetting final : public engine::ComponentOf<VolumeSetting, BaseController> {
public:
    enum class Channel { MUSIC = 0, SOUND = 1 };
    static constexpr const char* VALUE = "Value";

    // Set in the scene.
    Channel VolumeType = Channel::MUSIC;

    engine::ui::Slider* slider();
    float StoredVolume() const;

    void OnEnable() override;

private:
    void OnSliderChanged(float value);
    void ShowValue(float value);

    engine::Ref<engine::ui::Slider> _slider;
    bool _listening = false;
};

}  // namespace Controllers
