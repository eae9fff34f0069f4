/*
 * Builds the screen of a simulated video as one tree of UI objects and rewrites its countdown
 * text. Create makes the root canvas, then the backdrop, then the texts and buttons, and returns
 * the component that holds references to them. A press travels from a button through a lambda to
 * onClose or onLearnMore, which Create leaves empty for the owner to fill in. No time is kept
 * here: ShowRemaining draws whatever number it is handed.
 */
#include "game/services/ads/sim/sim_video_overlay.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ZeoMobileAds::Sim {
namespace {

using engine::Color;
using engine::Vector2;
using namespace engine::ui;

Text* AddText(RectTransform* parent, const char* name, Vector2 anchor, Vector2 size, int fontSize, std::string text) {
    auto* rt = RectTransform::Create(name, parent);
    rt->PinTo(anchor, size);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::White());
    // Raycasts are off so that a caption does not take the touch meant for the button beneath it.
    label->SetRaycastTarget(false);
    return label;
}

Button* AddButton(RectTransform* parent, const char* name, Vector2 anchor, Vector2 size, std::string caption) {
    auto* rt = RectTransform::Create(name, parent);
    rt->PinTo(anchor, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(Color(0.2f, 0.2f, 0.2f, 0.9f));
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    auto* label = AddText(rt, "label", {0.5f, 0.5f}, size, 48, std::move(caption));
    label->rectTransform()->StretchToParent();
    return button;
}

}  // namespace

SimVideoOverlay* SimVideoOverlay::Create(const std::string& networkName) {
    auto* root = RectTransform::Create(OBJECT_NAME);
    // A scene load does not remove the root, so the overlay stays until something destroys it
    // explicitly.
    engine::DontDestroyOnLoad(root->gameObject());
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(SORTING_ORDER);
    root->gameObject()->AddComponent<CanvasScaler>();

    // The backdrop takes every touch, so nothing of the game underneath can be pressed.
    auto* backdrop = RectTransform::Create("background", root);
    backdrop->StretchToParent();
    backdrop->gameObject()->AddComponent<Image>()->SetColor(Color(0.02f, 0.02f, 0.05f, 0.96f));

    auto* overlay = root->gameObject()->AddComponent<SimVideoOverlay>();
    overlay->title = AddText(root, "title", {0.5f, 0.72f}, {900, 120}, 56, "Simulated video - " + networkName);
    overlay->countdown = AddText(root, "countdown", {0.5f, 0.5f}, {900, 200}, 96, "");
    overlay->closeButton = AddButton(root, "closeButton", {0.9f, 0.94f}, {140, 140}, "X");
    overlay->learnMoreButton = AddButton(root, "learnMoreButton", {0.5f, 0.2f}, {520, 140}, "Learn more");
    // Wired at once: the overlay appears between frames and may be pressed in the next.
    const engine::Ref<SimVideoOverlay> self(overlay);
    // The lambda captures a Ref and tests it before use, so a press after the component is gone
    // does nothing. The handler is looked up at press time, so it may be set after Create returns.
    overlay->closeButton->onClick.Add([self] {
        if (self && self->onClose) self->onClose();
    });
    overlay->learnMoreButton->onClick.Add([self] {
        if (self && self->onLearnMore) self->onLearnMore();
    });
    return overlay;
}

void SimVideoOverlay::ShowRemaining(float seconds) {
    auto* label = countdown.get();
    if (!label) return;
    if (seconds <= 0) {
        label->SetText("Reward earned");
        return;
    }
    // Rounding up keeps the last part of a second at 1: 2.1 shows "Reward in 3" and 0.4 shows
    // "Reward in 1".
    label->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(seconds))));
}

}  // namespace ZeoMobileAds::Sim
