#pragma once
// The developer tools on the persistent popup canvas (a popup builder, registered with
// the prompts in prompt_popups.h):
//
//   PopupCanvas
//     inGameDebugObj               InGameDebug; drawn below every popup
//       content                    kept in the safe area; hidden while debugging is off
//         debugButton ("DBG")      opens PopupDebug
//         fpsText                  FpsCounter
//     PopupController/safeTf
//       PopupDebug
//         MainObj                  rows: level (levelDownButton, levelText,
//                                  levelUpButton, jumpButton), gems (gemText,
//                                  addGemButton, addManyGemButton, takeGemButton), unit
//                                  (unitLevelDownButton, unitText, unitLevelUpButton,
//                                  unitRaceButton, addUnitButton), speedButton1/3/5,
//                                  cameraButton0..3, clearDataButton, statusText, BtnClose
namespace Controllers {
class PopupController;
class PopupDebug;
}  // namespace Controllers

namespace engine::ui {
class RectTransform;
}

namespace Scenes {

Controllers::PopupDebug* BuildPopupDebug(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);

}  // namespace Scenes
