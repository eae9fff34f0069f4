#pragma once
// Building blocks for the shell's scene builders, on the 1080 x 1920 reference canvas
// (portrait phone). Positions are canvas units from the parent's centre.
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Controllers::ShellUi {

struct Palette {
    static engine::Color Backdrop() { return {0.09f, 0.11f, 0.17f, 1}; }
    // Over the game behind a popup: darkened, still seen.
    static engine::Color Dim() { return {0.04f, 0.06f, 0.12f, 0.55f}; }
    static engine::Color Panel() { return {0.95f, 0.93f, 0.86f, 1}; }
    static engine::Color PanelEdge() { return {0.55f, 0.42f, 0.28f, 1}; }
    static engine::Color Shadow() { return {0.02f, 0.03f, 0.06f, 0.45f}; }
    static engine::Color Off() { return {0.55f, 0.55f, 0.58f, 1}; }
    static engine::Color BadgeBack() { return {0.10f, 0.10f, 0.14f, 0.88f}; }
    static engine::Color Ink() { return {0.16f, 0.13f, 0.10f, 1}; }
    static engine::Color Light() { return {1, 1, 1, 1}; }
    static engine::Color Accept() { return {0.30f, 0.69f, 0.31f, 1}; }
    static engine::Color Neutral() { return {0.36f, 0.45f, 0.62f, 1}; }
    static engine::Color Gold() { return {0.98f, 0.76f, 0.18f, 1}; }
    // The gem's one colour, wherever a gem is shown.
    static engine::Color Gem() { return {0.40f, 0.88f, 1.0f, 1}; }
};

// The kit's looks (canvas units). Every panel, button, switch, tab and badge below is a
// rounded shape with a border and a shadow the UI shader draws, so a screen of them
// stays one draw.
//   PanelShape      a popup's panel: large corners, a wooden edge, a soft shadow
//   ButtonShape     a button face: a darker rim and a darker lip under it
//   TabShape        a tab: the active tab is raised (lip, bright rim), the others flat
engine::ui::ImageShape PanelShape();
engine::ui::ImageShape ButtonShape(const engine::Color& face);
engine::ui::ImageShape TabShape(const engine::Color& face, bool active);
engine::Color Darker(const engine::Color& c, float factor = 0.7f);
// Pressed and disabled tints of a button of the kit.
void StyleButton(engine::ui::Button* button);

// A root canvas with a scaler for the reference layout, under `parent` when given.
engine::ui::RectTransform* Canvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr);
// A rect filling its parent.
engine::ui::RectTransform* Stretched(const std::string& name, engine::ui::RectTransform* parent);
// A coloured rect of `size` at `offset` from the parent's centre.
engine::ui::Image* Box(const std::string& name, engine::ui::RectTransform* parent, engine::Vector2 size,
                       engine::Vector2 offset, const engine::Color& color);
// The face a label is set in: a text with no lower-case letter (a title, a button's
// word, a number such as "+120" or "x2") takes the display face, the rest the body face.
engine::ui::TextFace FaceFor(std::string_view text);
// An icon of the interface's sheet ("gem", "melee", "ranger", "video", "settings",
// "collection", "close", "lock", "boss", "formation", "delete"): an image of `size` at
// `offset` drawn as "icon:NAME" in `color`, taking no presses.
engine::ui::Image* Icon(const std::string& name, engine::ui::RectTransform* parent, const std::string& icon,
                        engine::Vector2 size, engine::Vector2 offset, const engine::Color& color);
// The game's title art over the upper half of a cover: a gold hawk emblem over the
// name KESTREL ("Title") in the display face and the line under it ("Subtitle").
void TitleArt(engine::ui::RectTransform* parent);
// A label of `size` at `offset`, centred text, in the face FaceFor picks for it.
engine::ui::Text* Label(const std::string& name, engine::ui::RectTransform* parent, const std::string& text,
                        int fontSize, engine::Vector2 size, engine::Vector2 offset, const engine::Color& color);
// A button with a centred caption (a child "Text"), in the kit's button look.
engine::ui::Button* PushButton(const std::string& name, engine::ui::RectTransform* parent, const std::string& caption,
                               engine::Vector2 size, engine::Vector2 offset, const engine::Color& color);
// An on/off switch of `size` at `offset`: a Toggle on a track with a sliding knob
// ("Knob") and an ON/OFF caption ("State"); `inverted` for toggles whose "on" means the
// setting is off.
engine::ui::Toggle* Switch(const std::string& name, engine::ui::RectTransform* parent, engine::Vector2 size,
                           engine::Vector2 offset, bool inverted);
// A pill of `height` at `offset` holding `text` (the child `textName`, returned), as
// wide as the text needs (it grows with its text), plus `iconRoom` on its left for an
// icon placed by the caller.
engine::ui::Text* Badge(const std::string& name, engine::ui::RectTransform* parent, const std::string& text,
                        int fontSize, float height, engine::Vector2 offset, float iconRoom = 0,
                        const std::string& textName = "Text");
// A slider the player drags, 0 to 1: a rounded track, its gold fill ("Fill Area/Fill")
// and a round knob ("Handle Slide Area/Handle"), value 1.
engine::ui::Slider* DragSlider(const std::string& name, engine::ui::RectTransform* parent, engine::Vector2 size,
                               engine::Vector2 offset);
// A display-only bar: background, a fill area and its fill, value 0.
engine::ui::Slider* ProgressBar(const std::string& name, engine::ui::RectTransform* parent, engine::Vector2 size,
                                engine::Vector2 offset);
// A popup's frame under `parent`: a full-screen dimmer that takes the pointer (the game
// stays visible through it), and the panel ("MainObj") the popup scales in, in the
// kit's panel look. The popup object starts hidden.
struct PopupFrame {
    engine::ui::RectTransform* root = nullptr;
    engine::ui::RectTransform* panel = nullptr;
};
PopupFrame Popup(const std::string& name, engine::ui::RectTransform* parent, engine::Vector2 panelSize);

}  // namespace Controllers::ShellUi
