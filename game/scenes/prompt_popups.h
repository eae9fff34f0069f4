#pragma once
// What the prompts, the developer tools and the screen helpers add to the persistent
// popup canvas (see boot_scene.h), registered as popup builders by one call:
//
//   Scenes::RegisterPromptAndDebugPopups();   // in RegisterGameScenes
//
//   PopupRate                      Box5Star (StarRate1 .. StarRate5, each with its
//     MainObj                      StarLight), BtnRate ("RATE"), BtnClose ("NOT NOW"),
//                                  Title (bent along an arc)
//   PopupUpdateNewVersion          BtnUpdate ("UPDATE"), BtnClose ("LATER")
//     MainObj
//   PopupDebug, inGameDebugObj     see debug_popup.h
//
// and on the canvas itself: safeTf kept inside the screen's safe area (the whole
// reference layout fitted to the window), and the press animation on every button of
// the game.
namespace Controllers {
class PopupController;
class PopupRate;
class PopupUpdateNewVersion;
}  // namespace Controllers

namespace engine::ui {
class RectTransform;
}

namespace Scenes {

Controllers::PopupRate* BuildPopupRate(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);
Controllers::PopupUpdateNewVersion* BuildPopupUpdateNewVersion(Controllers::PopupController& owner,
                                                               engine::ui::RectTransform& safeTf);
// The safe area on safeTf and the press-animation installer on the popup canvas.
void BuildScreenHelpers(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);

void RegisterPromptAndDebugPopups();

}  // namespace Scenes
