#include "engine/platform/sdl/glyph_atlas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

namespace engine::sdl {
namespace {

// Linear filtering reads neighbouring texels, so an empty texel between glyphs keeps one from
// bleeding into the next.
constexpr int kPadding = 1;
constexpr int kWhiteSize = 4;

uint64_t KeyOf(FaceKey face, char32_t c) { return (static_cast<uint64_t>(face.Packed()) << 32) | c; }

// WebGL 2 has no texture swizzle: in the browser the atlas keeps white RGBA texels.
#ifdef __EMSCRIPTEN__
constexpr bool kSwizzled = false;
#else
constexpr bool kSwizzled = true;
#endif

// Coverage bytes into the atlas, as white with that alpha.
void Upload(int x, int y, int width, int height, const uint8_t* coverage) {
    if (kSwizzled) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, coverage);
        return;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (size_t i = 0; i < rgba.size() / 4; ++i) rgba[i * 4 + 3] = coverage[i];
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int size) : fonts_(fonts), size_(size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    texture_ = id;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One byte of coverage per texel, read as white with that alpha: a quarter of the
    // memory of RGBA, and what the passes sample is unchanged.
    if (kSwizzled) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    Reset();
    resets_ = 0;
}

GlyphAtlas::~GlyphAtlas() {
    const GLuint id = texture_;
    glDeleteTextures(1, &id);
}

void GlyphAtlas::Reset() {
    glyphs_.clear();
    iconGlyphs_.clear();
    ++resets_;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (resets_ == 1 && kSwizzled)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    if (resets_ == 1 && !kSwizzled)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_, size_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Cleared (not just allocated) so padding between glyphs samples as transparent; in
    // bands, so the zeros never take a texture's worth of memory at once.
    constexpr int kBand = 64;
    const std::vector<uint8_t> clear(static_cast<size_t>(size_) * kBand, 0);
    for (int y = 0; y < size_; y += kBand) Upload(0, y, size_, std::min(kBand, size_ - y), clear.data());
    const std::vector<uint8_t> white(size_t{kWhiteSize} * kWhiteSize, 255);
    Upload(0, 0, kWhiteSize, kWhiteSize, white.data());
    const float centre = (kWhiteSize * 0.5f) / static_cast<float>(size_);
    whiteUv_ = {centre, centre};
    shelfX_ = kWhiteSize + kPadding;
    shelfY_ = 0;
    shelfHeight_ = kWhiteSize;
}

// In a new 1024 atlas, a 20 x 30 glyph goes to (5, 0) and moves shelfX_ to 26. When the row is
// full, the next shelf starts at y = 31. A failure may already have moved to a new shelf, which
// does no harm because Glyph then resets the atlas.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width + kPadding > size_ || height + kPadding > size_) return false;
    if (shelfX_ + width + kPadding > size_) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

AtlasGlyph GlyphAtlas::Glyph(FaceKey face, char32_t c) {
    const uint64_t key = KeyOf(face, c);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    const AtlasGlyph g = Add(fonts_.Rasterize(face, c));
    return glyphs_.emplace(key, g).first->second;
}

AtlasGlyph GlyphAtlas::Icon(std::string_view name, int pixels, int rim) {
    std::string key = std::string(name) + '@' + std::to_string(pixels) + '+' + std::to_string(rim);
    if (auto it = iconGlyphs_.find(key); it != iconGlyphs_.end()) return it->second;
    const GlyphBitmap* mask = icons_.Mask(name, pixels);
    AtlasGlyph g;
    if (mask) g = Add(rim > 0 ? FontLibrary::Outline(*mask, rim) : *mask);
    // Added after the upload: a reset on the way empties the map.
    return iconGlyphs_.emplace(std::move(key), g).first->second;
}

AtlasGlyph GlyphAtlas::Add(const GlyphBitmap& bitmap) {
    AtlasGlyph g;
    if (bitmap.width > 0) {
        int x = 0, y = 0;
        if (!Place(bitmap.width, bitmap.height, x, y)) {
            if (beforeReset) beforeReset();
            Reset();
            if (!Place(bitmap.width, bitmap.height, x, y)) return g;  // larger than the atlas
        }
        coverage_.resize(bitmap.rgba.size() / 4);
        for (size_t i = 0; i < coverage_.size(); ++i) coverage_[i] = bitmap.rgba[i * 4 + 3];
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        Upload(x, y, bitmap.width, bitmap.height, coverage_.data());
        const float s = static_cast<float>(size_);
        g.width = bitmap.width;
        g.height = bitmap.height;
        g.offsetX = bitmap.offsetX;
        g.offsetY = bitmap.offsetY;
        // Bitmap rows go up the texture from row y, so the bitmap's top is at v = y.
        g.uvTopLeft = {static_cast<float>(x) / s, static_cast<float>(y) / s};
        g.uvBottomRight = {static_cast<float>(x + bitmap.width) / s, static_cast<float>(y + bitmap.height) / s};
    }
    return g;
}

}  // namespace engine::sdl
