#pragma once
// Building blocks for the shell's scene builders, on the 1080 x 1920 reference canvas
// (portrait phone). Positions are canvas units from the parent's centre.
#include <string>

#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Controllers::ShellUi {

struct Palette {
    static engine::Color Backdrop() { return {0.09f, 0.11f, 0.17f, 1}; }
    static engine::Color Dim() { return {0, 0, 0, 0.6f}; }
    static engine::Color Panel() { return {0.95f, 0.93f, 0.86f, 1}; }
    static engine::Color Ink() { return {0.16f, 0.13f, 0.10f, 1}; }
    static engine::Color Light() { return {1, 1, 1, 1}; }
    static engine::Color Accept() { return {0.30f, 0.69f, 0.31f, 1}; }
    static engine::Color Neutral() { return {0.36f, 0.45f, 0.62f, 1}; }
    static engine::Color Gold() { return {0.98f, 0.76f, 0.18f, 1}; }
};

// A root canvas with a scaler for the reference layout, under `parent` when given.
engine::ui::RectTransform* Canvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr);
// A rect filling its parent.
engine::ui::RectTransform* Stretched(const std::string& name, engine::ui::RectTransform* parent);
// A coloured rect of `size` at `offset` from the parent's centre.
engine::ui::Image* Box(const std::string& name, engine::ui::RectTransform* parent, engine::Vector2 size,
                       engine::Vector2 offset, const engine::Color& color);
// A label of `size` at `offset`, centred text.
engine::ui::Text* Label(const std::string& name, engine::ui::RectTransform* parent, const std::string& text,
                        int fontSize, engine::Vector2 size, engine::Vector2 offset, const engine::Color& color);
// A button with a centred caption (a child "Text").
engine::ui::Button* PushButton(const std::string& name, engine::ui::RectTransform* parent, const std::string& caption,
                               engine::Vector2 size, engine::Vector2 offset, const engine::Color& color);
// A display-only bar: background, a fill area and its fill, value 0.
engine::ui::Slider* ProgressBar(const std::string& name, engine::ui::RectTransform* parent, engine::Vector2 size,
                                engine::Vector2 offset);
// A popup's frame under `parent`: a full-screen dimmer that takes the pointer, and the
// panel ("MainObj") the popup punches. The popup object starts hidden.
struct PopupFrame {
    engine::ui::RectTransform* root = nullptr;
    engine::ui::RectTransform* panel = nullptr;
};
PopupFrame Popup(const std::string& name, engine::ui::RectTransform* parent, engine::Vector2 panelSize);

}  // namespace Controllers::ShellUi
