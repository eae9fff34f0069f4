#pragma once
// The quit question on the persistent popup canvas (see boot_scene.h), registered as a
// popup builder after every other popup, so it draws over them:
//
//   PopupQuit      Title ("QUIT KESTREL?"), Message, BtnClose ("STAY"), BtnQuit ("QUIT")
//     MainObj
namespace Controllers {
class PopupController;
class PopupQuit;
}  // namespace Controllers

namespace engine::ui {
class RectTransform;
}

namespace Scenes {

Controllers::PopupQuit* BuildPopupQuit(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);

}  // namespace Scenes
