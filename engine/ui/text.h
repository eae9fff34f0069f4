#pragma once
// A label. The renderer draws `text` at `resolvedFontSize()` canvas units inside the rect,
// placed by `alignment`. Best fit picks the largest size between the min and max sizes
// at which the text fits the rect, as measured by the UI registry's text measure (an
// estimate headless; the window renderer installs its font metrics).
//
// `face` picks the typeface: Body for running text, Display for titles, buttons and
// numbers, which the window draws with a dark outline and a drop shadow so they read
// on any background.
#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextFace { Body, Display };

class Text final : public ComponentOf<Text, Graphic> {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    const std::string& font() const { return font_; }
    void SetFont(std::string name) { font_ = std::move(name); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    TextFace face() const { return face_; }
    void SetFace(TextFace face) { face_ = face; }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style) { fontStyle_ = style; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }

    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v) { bestFit_ = v; }
    int resizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int v) { minSize_ = v; }
    int resizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int v) { maxSize_ = v; }

    // The size drawn: `fontSize`, or the best fit when that is on.
    int resolvedFontSize() const;
    // The text's extent at `fontSize`, in canvas units.
    Vector2 preferredSize() const;

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextFace face_ = TextFace::Body;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
};

}  // namespace engine::ui
