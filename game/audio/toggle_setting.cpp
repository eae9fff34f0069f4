/*
 * Keeps a UI toggle and one stored setting in step, with the sense inverted between them. On
 * enabling, the stored value is shown without raising the change event; a player's flip updates
 * the background, commits the new value through PlayerProgress and logs it. SettingType picks the
 * setting read, the setting written and the event name, so a new kind needs a case in all three
 * switches.
 */
#include "game/audio/toggle_setting.h"

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/services/analytics/zeo_analytics.h"

namespace Controllers {
namespace {

Puzzle::Data::SettingData& Settings() { return Puzzle::Data::DataManager::Instance().SettingData; }

const char* EventName(ToggleSetting::SettingEnum type) {
    switch (type) {
        case ToggleSetting::SettingEnum::MUSIC: return "setting_music";
        case ToggleSetting::SettingEnum::SOUND: return "setting_sound";
        case ToggleSetting::SettingEnum::VIBRATION: return "setting_vibrate";
    }
    return "setting_music";
}

}  // namespace

engine::ui::Toggle* ToggleSetting::toggle() {
    if (engine::ui::Toggle* found = _toggle.get()) return found;
    _toggle = GetComponent<engine::ui::Toggle>();
    return _toggle.get();
}

bool ToggleSetting::SettingValue() const {
    const auto& settings = Settings();
    switch (SettingType) {
        case SettingEnum::MUSIC: return settings.Music();
        case SettingEnum::SOUND: return settings.Sound();
        case SettingEnum::VIBRATION: return settings.Vibration();
    }
    return false;
}

void ToggleSetting::OnEnable() {
    engine::ui::Toggle* t = toggle();
    if (!t) {
        engine::Debug::LogWarning("ToggleSetting on \"" + name() + "\" has no Toggle on its object");
        return;
    }
    ShowStoredValue();
    // OnEnable runs at every showing; without this flag each one would add a listener, and one
    // flip would commit and log several times.
    if (_listening) return;
    _listening = true;
    engine::Ref<ToggleSetting> self(this);
    t->onValueChanged.Add([self](bool isOn) {
        if (ToggleSetting* setting = self.get()) setting->OnToggleChanged(isOn);
    });
}

void ToggleSetting::ShowStoredValue() {
    // A stored true gives isOn false and so a background alpha of 1.
    const bool isOn = !SettingValue();
    // Notifying here would run OnToggleChanged, committing and logging a change nobody made.
    // OnEnable has already checked that the toggle exists.
    toggle()->SetIsOnWithoutNotify(isOn);
    SetBackground(isOn);
}

void ToggleSetting::SetBackground(bool isOn) {
    engine::Transform* child = transform().Find(BACKGROUND);
    engine::ui::Image* image = child ? child->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
    if (image) image->SetAlpha(isOn ? 0.0f : 1.0f);
}

void ToggleSetting::OnToggleChanged(bool isOn) {
    SetBackground(isOn);
    // Undoes the inversion: flipping the toggle to on stores false and logs 0.
    const bool value = !isOn;
    Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::SettingChanged, [&](auto& records) {
        auto& settings = records.SettingData;
        switch (SettingType) {
            case SettingEnum::MUSIC: settings.SetMusic(value); break;
            case SettingEnum::SOUND: settings.SetSound(value); break;
            case SettingEnum::VIBRATION: settings.SetVibration(value); break;
        }
    });
    Zeo::MOD::ZeoAnalytics::Instance().LogEvent(EventName(SettingType), "value", int32_t{value ? 1 : 0});
}

}  // namespace Controllers
