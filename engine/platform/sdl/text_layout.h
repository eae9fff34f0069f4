#pragma once
// Lays text out in pixels: lines split at '\n', words wrapped at spaces when the text
// is wider than the box (a word longer than a line stays whole), each line placed by
// the horizontal alignment and the block by the vertical one. Pen positions come from
// the font's advances and kerning, so what is measured is what is drawn.
//
// Coordinates: origin at the box's top-left, x right, y down; a glyph's position is its
// pen on the top edge of its line (FontLibrary::Rasterize places the bitmap from there).
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/sdl/font_library.h"

namespace engine::sdl {

struct PlacedGlyph {
    char32_t codepoint = 0;
    float x = 0;
    float y = 0;
};

struct TextBox {
    float width = 0;  // 0 or less: no wrapping, alignment about x = 0
    float height = 0;
    float alignX = 0;  // 0 left, 0.5 centre, 1 right
    float alignY = 0;  // 0 top, 0.5 middle, 1 bottom
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    Vector2 size{0, 0};  // widest line, and the lines' height
    int lines = 0;
};

class TextLayout {
public:
    static TextBlock Lay(FontLibrary& fonts, std::string_view utf8, FaceKey face, float lineSpacing,
                         const TextBox& box);
    // The size of the text laid out without a box.
    static Vector2 Measure(FontLibrary& fonts, std::string_view utf8, FaceKey face, float lineSpacing);

    // Code points of UTF-8 text; a malformed sequence reads as U+FFFD.
    static std::vector<char32_t> Decode(std::string_view utf8);
};

}  // namespace engine::sdl
