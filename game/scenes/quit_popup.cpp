/*
 * Builds the question asked before leaving the game: a framed panel with two buttons side by side,
 * wired into a new popup component that the owner then keeps a pointer to.
 */
#include "game/scenes/quit_popup.h"

#include "game/shell/popup_controller.h"
#include "game/shell/popup_quit.h"
#include "game/shell/shell_ui.h"

namespace Scenes {

using namespace Controllers::ShellUi;

Controllers::PopupQuit* BuildPopupQuit(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupQuit", &safeTf, {820, 560});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupQuit>();
    popup->MainObj = frame.panel->gameObject();
    Label("Title", frame.panel, "QUIT KESTREL?", 76, {760, 130}, {0, 165}, Palette::Ink());
    Label("Message", frame.panel, "Your progress is kept.", 48, {740, 90}, {0, 40}, Palette::Ink());
    // Staying gets the accept colour and leaving the neutral one; centres at -180 and 180 leave a
    // 40 unit gap between the 320 wide buttons.
    popup->BtnClose = PushButton("BtnClose", frame.panel, "STAY", {320, 130}, {-180, -150}, Palette::Accept());
    popup->BtnQuit = PushButton("BtnQuit", frame.panel, "QUIT", {320, 130}, {180, -150}, Palette::Neutral());
    owner.PopupQuit = popup;
    return popup;
}

}  // namespace Scenes
