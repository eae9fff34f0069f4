#pragma once
// The first scene, "Boot": the boot controller, and the main controller with the popup
// owner and its popups under a persistent canvas:
//
//   BootController
//   MainController                 (kept across scene loads)
//     PopupCanvas                  (canvas, drawn above every scene's UI)
//       PopupController            (safeTf below it holds the popups)
//         safeTf
//           PopupAlert, PopupLoading, PopupDeleteShow, PopupFomationShow, ...
//
// Popups of other parts of the game are added by registering a builder; each one makes
// its popup under safeTf and sets its field on the popup owner.
#include <functional>

#include "engine/ui/rect_transform.h"

namespace Controllers {
class MainController;
class PopupController;
}  // namespace Controllers

namespace Scenes {

inline constexpr const char* BOOT_SCENE = "Boot";

using PopupBuilder = std::function<void(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf)>;
// For the running engine: every later build of "Boot" runs it, in registration order.
void RegisterPopupBuilder(PopupBuilder builder);

void BuildBootScene();
// The main controller with its popups (the persistent half of "Boot").
Controllers::MainController* BuildMainController();

}  // namespace Scenes
