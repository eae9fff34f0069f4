/*
 * Measures and rasterises glyphs through SDL_ttf, caching the numbers for each face and size.
 * Every query goes through Face, which clamps the key and finds or creates its handle; a query
 * that needs the font itself then calls Open, which may reopen it and close another. The font
 * bytes read at construction back all open fonts, so they must stay unchanged while any font is
 * open.
 */
#include "engine/platform/sdl/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::sdl {

// A face's measurements outlive its open font: best-fit text probes many sizes, and an
// open font (FreeType and HarfBuzz state) costs far more than the numbers read from it.
struct FontLibrary::FaceHandle {
    FaceKey key;
    TTF_Font* font = nullptr;
    bool failed = false;
    // The value of uses_ at the last Open. Answers served from the maps below do not refresh it.
    uint64_t lastUse = 0;
    FaceMetrics metrics;
    std::unordered_map<char32_t, int> advances;
    // Keyed by the previous character in the high 32 bits and the current one in the low 32.
    std::unordered_map<uint64_t, int> kerning;
    ~FaceHandle() {
        if (font) TTF_CloseFont(font);
    }
};

// If SDL_ttf cannot start, no file is read, so ok() stays false and queries return empty results.
FontLibrary::FontLibrary(const FontSettings& settings) {
    if (TTF_Init() != 0) {
        Debug::LogError(std::string("Text: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    ReadFiles(settings);
}

FontLibrary::~FontLibrary() {
    // The handles close their fonts on destruction, which must happen before TTF_Quit shuts the
    // library down.
    faces_.clear();
    if (ttfStarted_) TTF_Quit();
}

// The handle is owned through a unique_ptr, so the returned pointer survives a rehash of the map.
// A handle found here may have its font closed: callers that need the font must call Open first.
FontLibrary::FaceHandle* FontLibrary::Face(FaceKey key) {
    if (!ok()) return nullptr;
    key = Clamp(key);
    auto it = faces_.find(key.Packed());
    if (it != faces_.end()) return it->second.get();
    auto handle = std::make_unique<FaceHandle>();
    handle->key = key;
    FaceHandle* h = faces_.emplace(key.Packed(), std::move(handle)).first->second.get();
    if (Open(*h)) {
        h->metrics.ascent = TTF_FontAscent(h->font);
        // SDL_ttf gives the descent as a negative number below the baseline; -5 is stored as 5.
        h->metrics.descent = -TTF_FontDescent(h->font);
        h->metrics.height = TTF_FontHeight(h->font);
        h->metrics.lineSkip = TTF_FontLineSkip(h->font);
    }
    return h;
}

bool FontLibrary::Open(FaceHandle& h) {
    h.lastUse = ++uses_;
    if (h.font || h.failed) return h.font != nullptr;
    const File& file = FileOf(h.key);
    // FileOf falls back to the regular file when there is no bold one, so a bold or display key
    // that lands there gets its weight from SDL_ttf's style.
    const bool synthesize = &file == &regular_ && (h.key.bold || h.key.display);
    // The stream reads the bytes in place without copying them. The 1 passed to TTF_OpenFontRW
    // hands the stream over, so it is freed with the font or on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    h.font = rw ? TTF_OpenFontRW(rw, 1, h.key.pixelSize) : nullptr;
    if (!h.font) {
        // A face that failed stays in the map as empty, so it is reported once.
        h.failed = true;
        Debug::LogError("Text: cannot open " + file.path + " at " + std::to_string(h.key.pixelSize) +
                        " px: " + TTF_GetError());
        return false;
    }
    // Style and hinting belong to the open font, so they are set again on each reopening;
    // otherwise new glyphs could disagree with measurements already cached.
    if (synthesize) TTF_SetFontStyle(h.font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(h.font, TTF_HINTING_LIGHT);
    // Opening a ninth font closes the one with the smallest lastUse. The font just opened is
    // excluded, since the caller is about to use it.
    if (++openFaces_ > kMaxOpenFaces) {
        FaceHandle* oldest = nullptr;
        for (auto& [packed, other] : faces_)
            if (other->font && other.get() != &h && (!oldest || other->lastUse < oldest->lastUse)) oldest = other.get();
        if (oldest) {
            TTF_CloseFont(oldest->font);
            oldest->font = nullptr;
            --openFaces_;
        }
    }
    return true;
}

FaceMetrics FontLibrary::Metrics(FaceKey face) {
    FaceHandle* h = Face(face);
    return h ? h->metrics : FaceMetrics{};
}

int FontLibrary::Advance(FaceKey face, char32_t c) {
    FaceHandle* h = Face(face);
    if (!h || h->failed) return 0;
    if (auto it = h->advances.find(c); it != h->advances.end()) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!Open(*h) || TTF_GlyphMetrics32(h->font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
        advance = 0;
    // A failed lookup is cached as 0 too, so it is not tried again.
    h->advances.emplace(c, advance);
    return advance;
}

int FontLibrary::Kerning(FaceKey face, char32_t previous, char32_t c) {
    FaceHandle* h = Face(face);
    // A previous character of 0 means there is no pair to kern.
    if (!h || h->failed || previous == 0) return 0;
    const uint64_t pair = (static_cast<uint64_t>(previous) << 32) | c;
    if (auto it = h->kerning.find(pair); it != h->kerning.end()) return it->second;
    const int kerning =
        Open(*h) ? TTF_GetFontKerningSizeGlyphs32(h->font, static_cast<Uint32>(previous), static_cast<Uint32>(c)) : 0;
    h->kerning.emplace(pair, kerning);
    return kerning;
}

GlyphBitmap FontLibrary::Rasterize(FaceKey face, char32_t c) {
    // The plain glyph is made first by a single recursive call with outline 0, then grown, so
    // outlined glyphs need no open font of their own.
    if (face.outline > 0) {
        const int radius = std::min(face.outline, FaceKey::kMaxOutline);
        face.outline = 0;
        return Outline(Rasterize(face, c), radius);
    }
    GlyphBitmap out;
    FaceHandle* h = Face(face);
    if (!h || !Open(*h)) return out;
    TTF_Font* font = h->font;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) return out;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (!rendered) return out;
    // In this format alpha is the top byte of each 32-bit pixel, which is what alphaAt shifts out.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return out;
    SDL_LockSurface(s);
    auto alphaAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          static_cast<ptrdiff_t>(y) * s->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    // The bounds start inverted, so a glyph without ink keeps right at -1, below left, and comes
    // back empty.
    int left = s->w, right = -1, top = s->h, bottom = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right >= left) {
        // Both bounds are inclusive: ink from column 3 to 7 is 5 wide.
        out.width = right - left + 1;
        out.height = bottom - top + 1;
        // SDL_ttf draws a glyph in a cell that starts at the pen, or further left
        // when the glyph reaches behind it; the cell's top is the line's top.
        out.offsetX = std::min(0, minx) + left;
        out.offsetY = top;
        out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                uint8_t* p = out.rgba.data() +
                             (static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = alphaAt(left + x, top + y);
            }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace engine::sdl
