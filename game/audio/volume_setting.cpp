/*
 * Binds a UI slider to the stored music or sound volume. Enabling loads the slider and the label
 * from the store; dragging goes the other way, through AudioController, and then refreshes the
 * label.
 */
#include "game/audio/volume_setting.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/audio/audio_controller.h"

namespace Controllers {

engine::ui::Slider* VolumeSetting::slider() {
    if (engine::ui::Slider* found = _slider.get()) return found;
    _slider = GetComponent<engine::ui::Slider>();
    return _slider.get();
}

float VolumeSetting::StoredVolume() const {
    return VolumeType == Channel::MUSIC ? AudioController::MusicVolume() : AudioController::SoundVolume();
}

void VolumeSetting::OnEnable() {
    engine::ui::Slider* s = slider();
    if (!s) {
        engine::Debug::LogWarning("VolumeSetting on \"" + name() + "\" has no Slider on its object");
        return;
    }
    const float stored = StoredVolume();
    s->SetValueWithoutNotify(stored);
    ShowValue(stored);
    // One listener serves all later showings; the slider and label above are refreshed each time.
    if (_listening) return;
    _listening = true;
    engine::Ref<VolumeSetting> self(this);
    s->onValueChanged.Add([self](float value) {
        if (VolumeSetting* setting = self.get()) setting->OnSliderChanged(value);
    });
}

void VolumeSetting::OnSliderChanged(float value) {
    if (VolumeType == Channel::MUSIC) AudioController::SetMusicVolume(value);
    else AudioController::SetSoundVolume(value);
    // Read back instead of showing the raw value, because the setter clamps to 0..1.
    ShowValue(StoredVolume());
}

void VolumeSetting::ShowValue(float value) {
    engine::Transform* child = transform().Find(VALUE);
    if (!child) return;
    // Rounded before the cast, which alone would cut: 0.456 shows as 46%, not 45%.
    if (auto* text = child->gameObject()->GetComponent<engine::ui::Text>())
        text->SetText(std::to_string(static_cast<int>(std::lround(value * 100))) + "%");
}

}  // namespace Controllers
