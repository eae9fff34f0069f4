#include "game/scenes/setting_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "game/audio/popup_setting.h"
#include "game/audio/toggle_setting.h"
#include "game/audio/volume_setting.h"
#include "game/shell/popup_controller.h"
#include "game/shell/shell_ui.h"

namespace Scenes {
namespace {

using Controllers::ToggleSetting;
using engine::ui::RectTransform;
using namespace Controllers::ShellUi;

// One switch row: a caption on the left, the switch on the right. The toggle reads
// inverted (on means the setting is off), so the switch shows ON while it is off.
void BuildToggle(RectTransform* panel, const std::string& name, const std::string& caption,
                 ToggleSetting::SettingEnum type, float y) {
    engine::ui::Text* label = Label(name + "Label", panel, caption, 60, {420, 120}, {-170, y}, Palette::Ink());
    label->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    engine::ui::Toggle* toggle = Switch(name, panel, {240, 110}, {230, y}, true);
    auto* setting = toggle->gameObject()->AddComponent<ToggleSetting>();
    setting->SettingType = type;
}

// A volume row under its switch: the slider, and the volume in percent at its right.
void BuildVolume(RectTransform* panel, const std::string& name, Controllers::VolumeSetting::Channel channel, float y) {
    engine::ui::Slider* slider = DragSlider(name, panel, {540, 34}, {-70, y});
    engine::ui::Text* value =
        Label(Controllers::VolumeSetting::VALUE, engine::ui::RectTransform::Of(slider->gameObject()), "100%", 44,
              {150, 80}, {355, 0}, Palette::Ink());
    value->SetAlignment(engine::ui::TextAnchor::MiddleRight);
    auto* setting = slider->gameObject()->AddComponent<Controllers::VolumeSetting>();
    setting->VolumeType = channel;
}

}  // namespace

const char* const kCredits =
    "Icons by Lorc, Delapouite and contributors, game-icons.net, CC BY 3.0\n"
    "Fonts: Lilita One by Juan Montoreano, Lato by \xC5\x81ukasz Dziedzic, OFL";

Controllers::PopupSetting* BuildPopupSetting(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupSetting", &safeTf, {900, 1220});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupSetting>();
    popup->MainObj = frame.panel->gameObject();
    Label("Title", frame.panel, "SETTINGS", 80, {800, 140}, {0, 470}, Palette::Ink());
    BuildToggle(frame.panel, "ToggleMusic", "Music", ToggleSetting::SettingEnum::MUSIC, 330);
    BuildVolume(frame.panel, "MusicVolume", Controllers::VolumeSetting::Channel::MUSIC, 215);
    BuildToggle(frame.panel, "ToggleSound", "Sound", ToggleSetting::SettingEnum::SOUND, 90);
    BuildVolume(frame.panel, "SoundVolume", Controllers::VolumeSetting::Channel::SOUND, -25);
    BuildToggle(frame.panel, "ToggleVibration", "Vibration", ToggleSetting::SettingEnum::VIBRATION, -150);
    popup->BtnRate = PushButton("BtnRate", frame.panel, "PRIVACY POLICY", {560, 130}, {0, -295}, Palette::Neutral());
    popup->BtnClose = PushButton("BtnClose", frame.panel, "CLOSE", {360, 120}, {0, -440}, Palette::Accept());
    // What the art's licences ask: its makers named where the player can read them.
    engine::ui::Text* credits = Label("Credits", frame.panel, kCredits, 26, {840, 80}, {0, -550}, Palette::Ink());
    credits->SetResizeTextForBestFit(true);
    credits->SetResizeTextMinSize(16);
    credits->SetResizeTextMaxSize(25);
    owner.PopupSetting = popup;
    return popup;
}

}  // namespace Scenes
