/*
 * Builds the shell's interface in code, from canvases and labels up to switches, sliders and popup
 * frames. Box and Label create a rectangle pinned to the parent's centre with its graphic; larger
 * builders combine them, add the behaviour component and return the part the caller will drive.
 * Shapes and colours come from the shape functions and the palette, so related controls look
 * alike. Graphics laid over a control refuse raycasts, which lets the press reach the control
 * beneath them.
 */
#include "game/shell/shell_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "game/screen/fit_to_text.h"
#include "game/screen/switch_look.h"

namespace Controllers::ShellUi {

using engine::ui::RectTransform;

// Scales the three colour channels and leaves alpha alone: at factor 0.72 a channel of 0.5 becomes
// 0.36. Nothing is clamped, so a factor above 1 can push a channel past 1.
engine::Color Darker(const engine::Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

engine::ui::ImageShape PanelShape() {
    engine::ui::ImageShape shape;
    shape.cornerRadius = 56;
    shape.borderWidth = 12;
    shape.borderColor = Palette::PanelEdge();
    shape.shadowColor = Palette::Shadow();
    // Offsets count upwards in y, so a negative value drops the shadow below the panel.
    shape.shadowOffset = {0, -18};
    shape.shadowSoftness = 36;
    return shape;
}

// Border and lip are derived from the face colour, so a button of a new colour needs no shades of
// its own. The low softness keeps the lip's edge hard, where the panel's 36 blurs it.
engine::ui::ImageShape ButtonShape(const engine::Color& face) {
    engine::ui::ImageShape shape;
    shape.cornerRadius = 30;
    shape.borderWidth = 5;
    shape.borderColor = Darker(face, 0.72f);
    // A firm lip under the face reads as a key that can be pressed.
    shape.shadowColor = Darker(face, 0.45f);
    shape.shadowOffset = {0, -10};
    shape.shadowSoftness = 3;
    return shape;
}

// Starts from the button shape. The active tab keeps the 10-unit lip and gains a thicker light
// border; an inactive one keeps the darker border and has its lip cut to 4, so it looks flatter.
engine::ui::ImageShape TabShape(const engine::Color& face, bool active) {
    engine::ui::ImageShape shape = ButtonShape(face);
    shape.cornerRadius = 28;
    if (active) {
        shape.borderWidth = 7;
        shape.borderColor = Palette::Light();
    } else {
        shape.shadowOffset = {0, -4};
    }
    return shape;
}

// Changes only the pressed and disabled colours; the others in the block stay as they were.
// `button` must not be null.
void StyleButton(engine::ui::Button* button) {
    engine::ui::ColorBlock& colors = button->colors;
    colors.pressedColor = {0.80f, 0.80f, 0.80f, 1};
    // Disabled reads as greyed out, not as see-through.
    colors.disabledColor = {0.62f, 0.62f, 0.66f, 0.92f};
}

// Without a parent the canvas stays a root object. The sizes and offsets used in this file are
// units of the 1080 by 1920 reference set here, not device pixels.
engine::ui::RectTransform* Canvas(const std::string& name, int sortingOrder, engine::Transform* parent) {
    RectTransform* rt = RectTransform::Create(name);
    if (parent) rt->transform().SetParent(parent, false);
    rt->gameObject()->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = rt->gameObject()->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    return rt;
}

// Follows the parent's size, unlike Box, which keeps a fixed size around the parent's centre.
engine::ui::RectTransform* Stretched(const std::string& name, RectTransform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->StretchToParent();
    return rt;
}

// `offset` runs from the parent's centre to the box's centre. The raycast setting is left at its
// default, so callers that want pure decoration switch it off themselves.
engine::ui::Image* Box(const std::string& name, RectTransform* parent, engine::Vector2 size, engine::Vector2 offset,
                       const engine::Color& color) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->PinTo({0.5f, 0.5f}, size, offset);
    auto* image = rt->gameObject()->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    return image;
}

// The caller gives the bare name: "emblem" becomes the sprite "icon:emblem". An icon takes no
// presses, so it can lie on a button.
engine::ui::Image* Icon(const std::string& name, RectTransform* parent, const std::string& icon, engine::Vector2 size,
                        engine::Vector2 offset, const engine::Color& color) {
    engine::ui::Image* image = Box(name, parent, size, offset, color);
    image->SetSprite("icon:" + icon);
    image->SetRaycastTarget(false);
    return image;
}

void TitleArt(RectTransform* parent) {
    // A soft disc behind the hawk, then the hawk with its dark rim.
    engine::ui::Image* halo = Box("EmblemHalo", parent, {330, 330}, {0, 700}, {0.98f, 0.76f, 0.18f, 0.14f});
    // A corner radius of 165 is half the 330-unit side, which turns the square into a disc.
    halo->SetSprite("rounded:165");
    halo->SetRaycastTarget(false);
    Icon("Emblem", parent, "emblem", {300, 300}, {0, 700}, Palette::Gold());
    engine::ui::Text* title = Label("Title", parent, "KESTREL", 180, {1000, 240}, {0, 440}, Palette::Gold());
    // FaceFor already picks Display for capitals; setting it here keeps the title's face even if
    // its wording gains lower-case letters.
    title->SetFace(engine::ui::TextFace::Display);
    Label("Subtitle", parent, "merge and fight", 56, {1000, 100}, {0, 290}, Palette::Light());
}

// Picks Display for text without lower-case a to z, and Body otherwise. "PLAY" and "x2" give
// Display, "Level 3" gives Body because of its other letters, and "x" alone gives Body because no
// digit excuses it. Only ASCII letters are tested, so accented lower-case letters do not count.
engine::ui::TextFace FaceFor(std::string_view text) {
    if (text.empty()) return engine::ui::TextFace::Body;
    // The x of a multiplier ("x2") is a number's, not a word's.
    const bool number = text.find_first_of("0123456789") != std::string_view::npos;
    for (const char c : text)
        if (c >= 'a' && c <= 'z' && !(number && c == 'x')) return engine::ui::TextFace::Body;
    return engine::ui::TextFace::Display;
}

engine::ui::Text* Label(const std::string& name, RectTransform* parent, const std::string& text, int fontSize,
                        engine::Vector2 size, engine::Vector2 offset, const engine::Color& color) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->PinTo({0.5f, 0.5f}, size, offset);
    auto* label = rt->gameObject()->AddComponent<engine::ui::Text>();
    label->SetText(text);
    // The face is chosen from the initial text; a caller that later swaps a number for words
    // should choose it again with FaceFor.
    label->SetFace(FaceFor(text));
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

engine::ui::Button* PushButton(const std::string& name, RectTransform* parent, const std::string& caption,
                               engine::Vector2 size, engine::Vector2 offset, const engine::Color& color) {
    engine::ui::Image* face = Box(name, parent, size, offset, color);
    face->SetShape(ButtonShape(color));
    auto* button = face->gameObject()->AddComponent<engine::ui::Button>();
    StyleButton(button);
    // The caption has the same size as the face and refuses raycasts, so the whole button reacts,
    // including under the letters.
    engine::ui::Text* text = Label("Text", face->rectTransform(), caption, 48, size, {0, 0}, Palette::Light());
    text->SetFontStyle(engine::ui::FontStyle::Bold);
    return button;
}

// Builds the switch in its off position and hands its parts to SwitchLook. The width should exceed
// the height, as their difference is what gives the knob room to move.
engine::ui::Toggle* Switch(const std::string& name, RectTransform* parent, engine::Vector2 size, engine::Vector2 offset,
                           bool inverted) {
    engine::ui::Image* track = Box(name, parent, size, offset, Palette::Off());
    engine::ui::ImageShape trackShape;
    trackShape.cornerRadius = size.y / 2;
    trackShape.borderWidth = 5;
    trackShape.borderColor = {0, 0, 0, 0.25f};
    trackShape.shadowColor = {1, 1, 1, 0.5f};
    trackShape.shadowOffset = {0, -4};
    trackShape.shadowSoftness = 2;
    track->SetShape(trackShape);
    // For a 160 by 80 switch the knob is 64 wide and travels 40 either side of the centre. At rest
    // its left edge is at -72, 8 units inside the track's edge at -80, the same margin as above
    // and below.
    const float knobSize = size.y - 16;
    const float travel = (size.x - size.y) / 2;
    engine::ui::Text* state = Label("State", track->rectTransform(), Components::SwitchLook::OFF_TEXT, 40,
                                    {size.x - knobSize, size.y}, {0, 0}, Palette::Light());
    state->SetFontStyle(engine::ui::FontStyle::Bold);
    engine::ui::Image* knob = Box("Knob", track->rectTransform(), {knobSize, knobSize}, {-travel, 0}, Palette::Light());
    knob->SetRaycastTarget(false);
    engine::ui::ImageShape knobShape;
    knobShape.cornerRadius = knobSize / 2;
    knobShape.shadowColor = {0, 0, 0, 0.35f};
    knobShape.shadowOffset = {0, -5};
    knobShape.shadowSoftness = 8;
    knob->SetShape(knobShape);

    auto* toggle = track->gameObject()->AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(track);
    // SwitchLook receives the track and both of its colours, so the toggle adds no tint of its own
    // that could compete with them.
    toggle->transition = engine::ui::Transition::None;
    auto* look = track->gameObject()->AddComponent<Components::SwitchLook>();
    look->toggle = toggle;
    look->knob = knob->rectTransform();
    look->track = track;
    look->caption = state;
    look->inverted = inverted;
    look->onColor = Palette::Accept();
    look->offColor = Palette::Off();
    look->travel = travel;
    return toggle;
}

// Builds a pill that is sized to its text and returns the label, not the pill, since the text is
// what callers change. The initial width of twice the height is only a starting value for
// FitToText.
engine::ui::Text* Badge(const std::string& name, RectTransform* parent, const std::string& text, int fontSize,
                        float height, engine::Vector2 offset, float iconRoom, const std::string& textName) {
    engine::ui::Image* pill = Box(name, parent, {height * 2, height}, offset, Palette::BadgeBack());
    pill->SetRaycastTarget(false);
    engine::ui::ImageShape shape;
    shape.cornerRadius = height / 2;
    shape.borderWidth = 3;
    shape.borderColor = {1, 1, 1, 0.35f};
    pill->SetShape(shape);
    engine::ui::Text* label =
        Label(textName, pill->rectTransform(), text, fontSize, {height * 2, height}, {0, 0}, Palette::Light());
    label->SetFontStyle(engine::ui::FontStyle::Bold);
    auto* fit = pill->gameObject()->AddComponent<Components::FitToText>();
    fit->text = label;
    // At height 40 the padding is 14 and the minimum width 48. A minimum above the height keeps
    // even a single digit in a pill wider than it is tall.
    fit->padding = height * 0.35f;
    fit->minWidth = height * 1.2f;
    fit->extra = iconRoom;
    // Runs after all the fields above are set, so the first fit already uses them.
    fit->Fit();
    return label;
}

engine::ui::Slider* ProgressBar(const std::string& name, RectTransform* parent, engine::Vector2 size,
                                engine::Vector2 offset) {
    engine::ui::Image* back = Box(name, parent, size, offset, {0.2f, 0.22f, 0.3f, 1});
    back->SetRaycastTarget(false);
    RectTransform* area = Stretched("Fill Area", back->rectTransform());
    RectTransform* fill = Stretched("Fill", area);
    auto* fillImage = fill->gameObject()->AddComponent<engine::ui::Image>();
    fillImage->SetColor(Palette::Gold());
    fillImage->SetRaycastTarget(false);
    auto* slider = back->gameObject()->AddComponent<engine::ui::Slider>();
    slider->SetFillRect(fill);
    // With no transition, making the slider non-interactable below does not grey the bar out.
    slider->transition = engine::ui::Transition::None;
    // A display: the player does not drag it.
    slider->SetInteractable(false);
    slider->SetValue(0);
    return slider;
}

// Builds a slider the player can drag: the track is the only part that takes presses, while fill
// and knob just show the value.
engine::ui::Slider* DragSlider(const std::string& name, RectTransform* parent, engine::Vector2 size,
                               engine::Vector2 offset) {
    // The track takes the presses; a press anywhere on it moves the knob there.
    engine::ui::Image* track = Box(name, parent, size, offset, {0.2f, 0.22f, 0.3f, 1});
    engine::ui::ImageShape trackShape;
    trackShape.cornerRadius = size.y / 2;
    trackShape.borderWidth = 4;
    trackShape.borderColor = {0, 0, 0, 0.25f};
    track->SetShape(trackShape);
    RectTransform* area = Stretched("Fill Area", track->rectTransform());
    RectTransform* fill = Stretched("Fill", area);
    auto* fillImage = fill->gameObject()->AddComponent<engine::ui::Image>();
    fillImage->SetColor(Palette::Gold());
    engine::ui::ImageShape fillShape;
    fillShape.cornerRadius = size.y / 2;
    fillImage->SetShape(fillShape);
    fillImage->SetRaycastTarget(false);
    // The knob's centre travels between the track's rounded ends.
    RectTransform* slideArea = RectTransform::Create("Handle Slide Area", track->rectTransform());
    // For a 600 by 40 track this area is 560 wide, so the knob's centre stops 20 units from each
    // end, where the rounding begins. The knob itself is 64 across and stands 12 units proud of
    // the track above and below.
    slideArea->PinTo({0.5f, 0.5f}, {size.x - size.y, size.y});
    const float knobSize = size.y * 1.6f;
    engine::ui::Image* knob = Box("Handle", slideArea, {knobSize, knobSize}, {0, 0}, Palette::Light());
    engine::ui::ImageShape knobShape;
    knobShape.cornerRadius = knobSize / 2;
    knobShape.borderWidth = 4;
    knobShape.borderColor = Palette::PanelEdge();
    knobShape.shadowColor = {0, 0, 0, 0.35f};
    knobShape.shadowOffset = {0, -4};
    knobShape.shadowSoftness = 6;
    knob->SetShape(knobShape);
    // Presses are taken by the track alone, so the part of the knob that overhangs it does not
    // react.
    knob->SetRaycastTarget(false);
    auto* slider = track->gameObject()->AddComponent<engine::ui::Slider>();
    slider->SetTargetGraphic(track);
    slider->transition = engine::ui::Transition::None;
    slider->SetFillRect(fill);
    slider->SetHandleRect(knob->rectTransform());
    // Starts full, unlike ProgressBar; no listener can be attached yet, so this first value
    // reaches none of the caller's handlers.
    slider->SetValue(1);
    return slider;
}

// Creates a full-size root with the dimmer on it and a centred panel as its child. The caller puts
// content in `panel` and shows or hides `root`, which takes the dimmer along.
PopupFrame Popup(const std::string& name, RectTransform* parent, engine::Vector2 panelSize) {
    PopupFrame frame;
    frame.root = Stretched(name, parent);
    // The dimmer takes every press outside the panel, so nothing behind reacts.
    auto* dim = frame.root->gameObject()->AddComponent<engine::ui::Image>();
    dim->SetColor(Palette::Dim());
    engine::ui::Image* panel = Box("MainObj", frame.root, panelSize, {0, 0}, Palette::Panel());
    panel->SetShape(PanelShape());
    frame.panel = panel->rectTransform();
    // Handed back inactive, so the caller can fill the panel before the popup is seen; it stays
    // hidden until something activates the root.
    frame.root->gameObject()->SetActive(false);
    return frame;
}

}  // namespace Controllers::ShellUi
