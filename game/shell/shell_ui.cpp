/*
 * Builds interface pieces in code: each function creates named objects, adds their components and
 * returns the part a caller goes on to use. Larger pieces are made from smaller ones: PushButton
 * is a Box with a Label on it, ProgressBar a Box holding two Stretched rects, and Popup a
 * Stretched root holding a Box. Box and Label pin to the middle of their parent, so offsets are
 * counted from there.
 */
#include "game/shell/shell_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace Controllers::ShellUi {

using engine::ui::RectTransform;

engine::ui::RectTransform* Canvas(const std::string& name, int sortingOrder, engine::Transform* parent) {
    RectTransform* rt = RectTransform::Create(name);
    // Passing false keeps the local values instead of the world placement, so the canvas is placed
    // relative to its new parent.
    if (parent) rt->transform().SetParent(parent, false);
    rt->gameObject()->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = rt->gameObject()->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    return rt;
}

engine::ui::RectTransform* Stretched(const std::string& name, RectTransform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->StretchToParent();
    return rt;
}

engine::ui::Image* Box(const std::string& name, RectTransform* parent, engine::Vector2 size, engine::Vector2 offset,
                       const engine::Color& color) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->PinTo({0.5f, 0.5f}, size, offset);
    auto* image = rt->gameObject()->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    return image;
}

engine::ui::Text* Label(const std::string& name, RectTransform* parent, const std::string& text, int fontSize,
                        engine::Vector2 size, engine::Vector2 offset, const engine::Color& color) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->PinTo({0.5f, 0.5f}, size, offset);
    auto* label = rt->gameObject()->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetColor(color);
    // Text takes no raycasts, so a press on a caption reaches what lies beneath it, such as the
    // face of a PushButton.
    label->SetRaycastTarget(false);
    return label;
}

engine::ui::Button* PushButton(const std::string& name, RectTransform* parent, const std::string& caption,
                               engine::Vector2 size, engine::Vector2 offset, const engine::Color& color) {
    engine::ui::Image* face = Box(name, parent, size, offset, color);
    auto* button = face->gameObject()->AddComponent<engine::ui::Button>();
    // The caption gets the same size as the face and no offset, so its centred text sits in the
    // middle of the button.
    Label("Text", face->rectTransform(), caption, 48, size, {0, 0}, Palette::Light());
    return button;
}

engine::ui::Slider* ProgressBar(const std::string& name, RectTransform* parent, engine::Vector2 size,
                                engine::Vector2 offset) {
    engine::ui::Image* back = Box(name, parent, size, offset, {0.2f, 0.22f, 0.3f, 1});
    back->SetRaycastTarget(false);
    // The slider lays out its fill rect inside that rect's parent, so this area, stretched over
    // the whole bar, sets the length of a full bar.
    RectTransform* area = Stretched("Fill Area", back->rectTransform());
    RectTransform* fill = Stretched("Fill", area);
    auto* fillImage = fill->gameObject()->AddComponent<engine::ui::Image>();
    fillImage->SetColor(Palette::Gold());
    fillImage->SetRaycastTarget(false);
    auto* slider = back->gameObject()->AddComponent<engine::ui::Slider>();
    slider->SetFillRect(fill);
    // With no transition, the non-interactable state set below does not tint the bar as disabled.
    slider->transition = engine::ui::Transition::None;
    // A display: the player does not drag it.
    slider->SetInteractable(false);
    slider->SetValue(0);
    return slider;
}

PopupFrame Popup(const std::string& name, RectTransform* parent, engine::Vector2 panelSize) {
    PopupFrame frame;
    frame.root = Stretched(name, parent);
    // The dimmer takes every press outside the panel, so nothing behind reacts.
    auto* dim = frame.root->gameObject()->AddComponent<engine::ui::Image>();
    dim->SetColor(Palette::Dim());
    // A child of the dimmer's object, so it draws over the dimmer. No popup component is added
    // here: a caller that wants the opening punch sets its MainObj to this panel.
    frame.panel = Box("MainObj", frame.root, panelSize, {0, 0}, Palette::Panel())->rectTransform();
    // Built closed, because PopupBase treats an active object as an open popup. A popup component
    // added to the root afterwards gets its Start, and with it the button wiring, when first
    // shown.
    frame.root->gameObject()->SetActive(false);
    return frame;
}

}  // namespace Controllers::ShellUi
