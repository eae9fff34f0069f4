// FontLibrary::Outline: pure pixel work, shared by every font backend.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/sdl/font_library.h"

namespace engine::sdl {

GlyphBitmap FontLibrary::Outline(const GlyphBitmap& glyph, int radius) {
    if (glyph.width == 0 || radius <= 0) return glyph;
    GlyphBitmap out;
    out.width = glyph.width + 2 * radius;
    out.height = glyph.height + 2 * radius;
    out.offsetX = glyph.offsetX - radius;
    out.offsetY = glyph.offsetY - radius;
    // Each source pixel covers a disc of the radius around it, its rim a pixel
    // soft; a pixel of the outline takes the most any neighbour gives it.
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    const float reach = static_cast<float>(radius) + 1.0f;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const float w = std::clamp(reach - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (w > 0) taps.push_back({dx, dy, w});
        }
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 255);
    auto source = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= glyph.width || y >= glyph.height) return 0;
        return glyph.rgba[(static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + static_cast<size_t>(x)) * 4 + 3];
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float best = 0;
            for (const Tap& t : taps) best = std::max(best, source(x - radius + t.dx, y - radius + t.dy) * t.weight);
            out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(best));
        }
    return out;
}

}  // namespace engine::sdl
