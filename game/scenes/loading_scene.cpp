/*
 * Builds the loading screen by hand: a canvas with backdrop and title, a progress bar with its
 * text, and a consent popup. The widgets are created first and then handed to the
 * LoadingController through its public fields, so the controller never has to search the scene for
 * them.
 */
#include "game/scenes/loading_scene.h"

#include "engine/core/game_object.h"
#include "game/shell/loading_controller.h"
#include "game/shell/popup_gdpr.h"
#include "game/shell/shell_ui.h"

namespace Scenes {
namespace {

using engine::ui::RectTransform;
using namespace Controllers::ShellUi;

Controllers::PopupGDPR* BuildPopupGDPR(RectTransform* parent) {
    // The popup component sits on the frame's root while MainObj points at the panel inside it.
    // Title, text and buttons are children of the panel, so they follow it.
    PopupFrame frame = Popup("PopupGDPR", parent, {940, 1100});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupGDPR>();
    popup->MainObj = frame.panel->gameObject();
    Label("Title", frame.panel, "YOUR PRIVACY", 72, {860, 120}, {0, 420}, Palette::Ink());
    popup->DescText = Label("DescText", frame.panel,
                            "Kestrel keeps your progress on this device and uses anonymous game data to make "
                            "the game better. Tap Accept to agree, or read how we handle your data first.",
                            46, {820, 480}, {0, 90}, Palette::Ink());
    popup->BtnAccpet = PushButton("BtnAccpet", frame.panel, "ACCEPT", {560, 150}, {0, -250}, Palette::Accept());
    popup->BtnPrivacyPolicy =
        PushButton("BtnPrivacyPolicy", frame.panel, "Privacy Policy", {560, 120}, {0, -430}, Palette::Neutral());
    return popup;
}

}  // namespace

void BuildLoadingScene() {
    RectTransform* canvas = Canvas("Canvas", 0);
    Stretched("Background", canvas)->gameObject()->AddComponent<engine::ui::Image>()->SetColor(Palette::Backdrop());
    TitleArt(canvas);

    // The controller gets an object of its own outside the canvas; the assignments below are its
    // links to the widgets.
    auto* controller = engine::GameObject::Create("LoadingController")->AddComponent<Controllers::LoadingController>();
    controller->sliderBar = ProgressBar("sliderBar", canvas, {820, 48}, {0, -620});
    controller->loadingText = Label("loadingText", canvas, "Loading...", 52, {820, 90}, {0, -700}, Palette::Light());
    controller->PopupGDPR = BuildPopupGDPR(canvas);
}

}  // namespace Scenes
