#pragma once
// One texture holding every glyph drawn so far (white, coverage in alpha), packed
// in shelves, plus a white patch so untextured quads batch with text, and the icons
// drawn so far (IconSheet), so icons batch with text too. A glyph is
// rasterised the first time it is asked for. When the texture is full it starts over:
// `beforeReset` runs first so the caller can issue the draws that still use the old
// contents.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/sdl/font_library.h"
#include "engine/platform/sdl/icon_sheet.h"

namespace engine::sdl {

struct AtlasGlyph {
    // Texture coordinates of the bitmap's top-left and bottom-right corners.
    Vector2 uvTopLeft{0, 0};
    Vector2 uvBottomRight{0, 0};
    int width = 0;  // 0: nothing to draw (a space, a missing font)
    int height = 0;
    int offsetX = 0;  // from the pen on the line's top edge (see GlyphBitmap)
    int offsetY = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(FontLibrary& fonts, int size = 1024);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    unsigned texture() const { return texture_; }
    Vector2 whiteUv() const { return whiteUv_; }
    // A copy: a later call may start the atlas over.
    AtlasGlyph Glyph(FaceKey face, char32_t c);
    // An icon at `pixels` square, grown by a rim of `rim` pixels when that is above 0;
    // width 0 without that icon. A copy, as for glyphs.
    AtlasGlyph Icon(std::string_view name, int pixels, int rim);
    IconSheet& icons() { return icons_; }

    std::function<void()> beforeReset;
    int resets() const { return resets_; }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    bool Place(int width, int height, int& x, int& y);
    // Uploads a bitmap, starting the atlas over when it is full; width 0 if it cannot fit.
    AtlasGlyph Add(const GlyphBitmap& bitmap);
    void Reset();

    FontLibrary& fonts_;
    int size_;
    unsigned texture_ = 0;
    Vector2 whiteUv_{0, 0};
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int resets_ = 0;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    std::unordered_map<std::string, AtlasGlyph> iconGlyphs_;
    IconSheet icons_;
    std::vector<uint8_t> coverage_;  // a glyph's alpha on its way up
};

}  // namespace engine::sdl
