#pragma once
// The settings popup's content, built under the popup owner's safeTf and set as its
// PopupSetting. A popup builder (see boot_scene.h):
//
//   Scenes::RegisterPopupBuilder(Scenes::BuildPopupSetting);
//
//   PopupSetting
//     MainObj
//       Title
//       ToggleMusic, ToggleSound, ToggleVibration   Toggle + ToggleSetting; children:
//         Background (shown while the setting is on), Checkmark (the toggle's mark,
//         shown while the setting is off)
//       BtnRate ("PRIVACY POLICY"), BtnClose
//       Credits   the makers of the icons and fonts, as their licences ask (kCredits)
namespace Scenes {
extern const char* const kCredits;
}

namespace Controllers {
class PopupController;
class PopupSetting;
}  // namespace Controllers

namespace engine::ui {
class RectTransform;
}

namespace Scenes {

Controllers::PopupSetting* BuildPopupSetting(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);

}  // namespace Scenes
