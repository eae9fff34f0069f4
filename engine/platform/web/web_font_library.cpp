// The browser build's FontLibrary: the same faces from the same shipped font files
// (chosen in font_files.cpp), measured and rasterised with stb_truetype instead of
// SDL_ttf.
#include <algorithm>
#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/log.h"
#include "engine/platform/sdl/font_library.h"

namespace engine::sdl {

struct FontLibrary::FaceHandle {
    FaceKey key;
    stbtt_fontinfo info{};
    float scale = 0;
    int ascentPixels = 0;
    bool failed = false;
    uint64_t lastUse = 0;
    FaceMetrics metrics;
    std::unordered_map<char32_t, int> advances;
    std::unordered_map<uint64_t, int> kerning;
};

// The page has no fonts of its own and no environment: the faces are the content's,
// unless the settings name others.
FontLibrary::FontLibrary(const FontSettings& settings) {
    ReadFiles(settings);
    ttfStarted_ = ok();
}

FontLibrary::~FontLibrary() { faces_.clear(); }

FontLibrary::FaceHandle* FontLibrary::Face(FaceKey key) {
    if (!ok()) return nullptr;
    key = Clamp(key);
    auto it = faces_.find(key.Packed());
    if (it != faces_.end()) return it->second.get();
    auto handle = std::make_unique<FaceHandle>();
    handle->key = key;
    FaceHandle* h = faces_.emplace(key.Packed(), std::move(handle)).first->second.get();
    if (Open(*h)) {
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&h->info, &ascent, &descent, &lineGap);
        h->metrics.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * h->scale));
        h->metrics.descent = static_cast<int>(std::ceil(static_cast<float>(-descent) * h->scale));
        h->metrics.height = h->metrics.ascent + h->metrics.descent;
        h->metrics.lineSkip = static_cast<int>(std::ceil(static_cast<float>(ascent - descent + lineGap) * h->scale));
        h->ascentPixels = h->metrics.ascent;
    }
    return h;
}

// stb_truetype reads the font in place, so a face stays open as long as the file's
// bytes do; opening is only parsing the tables.
bool FontLibrary::Open(FaceHandle& h) {
    h.lastUse = ++uses_;
    if (h.failed) return false;
    if (h.scale > 0) return true;
    const File& file = FileOf(h.key);
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.bytes.data());
    if (!stbtt_InitFont(&h.info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        h.failed = true;
        Debug::LogError("Text: cannot open " + file.path + " at " + std::to_string(h.key.pixelSize) + " px");
        return false;
    }
    h.scale = stbtt_ScaleForMappingEmToPixels(&h.info, static_cast<float>(h.key.pixelSize));
    ++openFaces_;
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
    int advance = 0, bearing = 0;
    if (Open(*h)) stbtt_GetCodepointHMetrics(&h->info, static_cast<int>(c), &advance, &bearing);
    const int pixels = static_cast<int>(std::lround(static_cast<float>(advance) * h->scale));
    h->advances.emplace(c, pixels);
    return pixels;
}

int FontLibrary::Kerning(FaceKey face, char32_t previous, char32_t c) {
    FaceHandle* h = Face(face);
    if (!h || h->failed || previous == 0) return 0;
    const uint64_t pair = (static_cast<uint64_t>(previous) << 32) | c;
    if (auto it = h->kerning.find(pair); it != h->kerning.end()) return it->second;
    const int units =
        Open(*h) ? stbtt_GetCodepointKernAdvance(&h->info, static_cast<int>(previous), static_cast<int>(c)) : 0;
    const int pixels = static_cast<int>(std::lround(static_cast<float>(units) * h->scale));
    h->kerning.emplace(pair, pixels);
    return pixels;
}

GlyphBitmap FontLibrary::Rasterize(FaceKey face, char32_t c) {
    if (face.outline > 0) {
        const int radius = std::min(face.outline, FaceKey::kMaxOutline);
        face.outline = 0;
        return Outline(Rasterize(face, c), radius);
    }
    GlyphBitmap out;
    FaceHandle* h = Face(face);
    if (!h || !Open(*h)) return out;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&h->info, static_cast<int>(c), h->scale, h->scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return out;
    const int w = x1 - x0, hgt = y1 - y0;
    std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(hgt));
    stbtt_MakeCodepointBitmap(&h->info, coverage.data(), w, hgt, w, h->scale, h->scale, static_cast<int>(c));
    out.width = w;
    out.height = hgt;
    // The box is from the pen on the baseline; the bitmap's offsets are from the line's top.
    out.offsetX = x0;
    out.offsetY = h->ascentPixels + y0;
    out.rgba.resize(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        out.rgba[i * 4] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = 255;
        out.rgba[i * 4 + 3] = coverage[i];
    }
    // A bold face made from the regular one: the shape grown by a pixel.
    const bool synthesize = &FileOf(h->key) == &regular_ && (h->key.bold || h->key.display);
    if (synthesize) out = Outline(out, 1);
    return out;
}

}  // namespace engine::sdl
