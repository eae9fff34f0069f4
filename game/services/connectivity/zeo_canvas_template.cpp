/*
 * Assembles the overlay canvas in code, as a template object that ZeoCommon copies under its own
 * object. Load is the way in: it calls Build on the first request, keeps the result in the
 * engine's service and returns that same object from then on. Build wires the components to each
 * other through references, and the RemapReferences methods of the components carry these over to
 * a copy.
 */
#include "game/services/connectivity/zeo_canvas_template.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/connectivity/zeo_canvas.h"

namespace ZeoPlugins {

using engine::ui::RectTransform;

// The path is compared before the service is touched, so an unknown path returns null without
// building anything.
const engine::GameObject* ZeoCanvasTemplate::Load(std::string_view path) {
    if (path != PATH) return nullptr;
    auto& self = engine::Engine::Current().Service<ZeoCanvasTemplate>();
    if (!self.template_) self.template_ = Build();
    return self.template_.get();
}

// Each call makes a new object tree; Load calls it only while template_ is empty.
engine::GameObject* ZeoCanvasTemplate::Build() {
    engine::GameObject* root = engine::GameObject::CreateTemplate(PATH);
    RectTransform::Of(root);
    root->AddComponent<engine::ui::Canvas>()->SetSortingOrder(ZeoCanvas::SORTING_ORDER);
    root->AddComponent<engine::ui::CanvasScaler>();
    auto* canvas = root->AddComponent<ZeoCanvas>();
    RectTransform* rootRect = RectTransform::Of(root);

    // The veil: a shade over the whole screen that takes every touch.
    RectTransform* veil = RectTransform::Create("PopupLoading", rootRect);
    veil->StretchToParent();
    // Black at 60 % opacity, so the game stays visible behind the veil.
    veil->gameObject()->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0.6f});
    auto* loading = veil->gameObject()->AddComponent<ZeoPopupLoading>();
    RectTransform* icon = RectTransform::Create("IconAds", veil);
    icon->PinTo({0.5f, 0.5f}, {160, 160}, {0, 120});
    icon->gameObject()->AddComponent<engine::ui::Image>()->SetSprite("IconAds");
    loading->IconAds = icon->gameObject();
    RectTransform* label = RectTransform::Create("LoadingText", veil);
    label->PinTo({0.5f, 0.5f}, {600, 80}, {0, -40});
    auto* labelText = label->gameObject()->AddComponent<engine::ui::Text>();
    labelText->SetText("Loading...");
    labelText->SetFontSize(48);
    labelText->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    // The label takes no touches itself; the shade behind it does that job.
    labelText->SetRaycastTarget(false);
    // Inactive in the template, so a copy starts hidden until ShowLoading switches it on.
    veil->gameObject()->SetActive(false);
    canvas->PopupLoading = loading;

    // The toast: passes touches through; only its panel and text are drawn.
    RectTransform* toastRoot = RectTransform::Create("ToastNoVideo", rootRect);
    toastRoot->StretchToParent();
    auto* toast = toastRoot->gameObject()->AddComponent<ToastNoVideo>();
    RectTransform* panel = RectTransform::Create("Background", toastRoot);
    panel->PinTo({0.5f, 0.5f}, {760, 110});
    auto* panelImage = panel->gameObject()->AddComponent<engine::ui::Image>();
    // Panel and text both start with alpha 0, so activating the toast object alone draws nothing
    // until their colours are changed.
    panelImage->SetColor({0, 0, 0, 0});
    panelImage->SetRaycastTarget(false);
    RectTransform* toastLabel = RectTransform::Create("Text", panel);
    toastLabel->StretchToParent(20, 10, 20, 10);
    auto* toastText = toastLabel->gameObject()->AddComponent<engine::ui::Text>();
    toastText->SetFontSize(44);
    toastText->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    toastText->SetColor({1, 1, 1, 0});
    toastText->SetRaycastTarget(false);
    toast->background = panelImage;
    toast->text = toastText;
    toastRoot->gameObject()->SetActive(false);
    canvas->goToastNoVideo = toast;
    return root;
}

}  // namespace ZeoPlugins
