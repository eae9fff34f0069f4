/*
 * Builds the settings popup piece by piece in code. BuildPopupSetting makes the framed popup, adds
 * its component and fills the panel, calling BuildToggle for each switch row; the component's
 * fields are set as the pieces are made. The owner receives the popup last, once those fields are
 * set.
 */
#include "game/scenes/setting_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "game/audio/popup_setting.h"
#include "game/audio/toggle_setting.h"
#include "game/shell/popup_controller.h"
#include "game/shell/shell_ui.h"

namespace Scenes {
namespace {

using Controllers::ToggleSetting;
using engine::ui::RectTransform;
using namespace Controllers::ShellUi;

// One switch row: a caption on the left, the toggle on the right.
void BuildToggle(RectTransform* panel, const std::string& name, const std::string& caption,
                 ToggleSetting::SettingEnum type, float y) {
    // The caption spans x -380 to 40 and the switch 80 to 340, so a gap of 40 separates them;
    // widening either one means moving it too.
    Label(name + "Label", panel, caption, 60, {420, 120}, {-170, y}, Palette::Ink());

    engine::ui::Image* base = Box(name, panel, {260, 110}, {210, y}, {0.55f, 0.55f, 0.58f, 1});
    engine::ui::Image* background = Box(ToggleSetting::BACKGROUND, base->rectTransform(), {260, 110}, {0, 0},
                                        Palette::Accept());
    // Neither child takes raycasts, so a press lands on the base image, whose object carries the
    // Toggle.
    background->SetRaycastTarget(false);
    engine::ui::Image* mark = Box("Checkmark", base->rectTransform(), {200, 14}, {0, 0}, Palette::Ink());
    mark->SetRaycastTarget(false);

    auto* toggle = base->gameObject()->AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(base);
    toggle->SetGraphic(mark);
    auto* setting = base->gameObject()->AddComponent<ToggleSetting>();
    setting->SettingType = type;
}

}  // namespace

Controllers::PopupSetting* BuildPopupSetting(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupSetting", &safeTf, {900, 1100});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupSetting>();
    popup->MainObj = frame.panel->gameObject();
    Label("Title", frame.panel, "SETTINGS", 80, {800, 140}, {0, 440}, Palette::Ink());
    // Rows step down by 160; with switches 110 high, that leaves 50 between neighbours.
    BuildToggle(frame.panel, "ToggleMusic", "Music", ToggleSetting::SettingEnum::MUSIC, 240);
    BuildToggle(frame.panel, "ToggleSound", "Sound", ToggleSetting::SettingEnum::SOUND, 80);
    BuildToggle(frame.panel, "ToggleVibration", "Vibration", ToggleSetting::SettingEnum::VIBRATION, -80);
    popup->BtnRate = PushButton("BtnRate", frame.panel, "PRIVACY POLICY", {560, 130}, {0, -270}, Palette::Neutral());
    popup->BtnClose = PushButton("BtnClose", frame.panel, "CLOSE", {360, 120}, {0, -440}, Palette::Accept());
    owner.PopupSetting = popup;
    return popup;
}

}  // namespace Scenes
