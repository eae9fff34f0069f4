/*
 * Rasterises rectangles, strokes and glyphs into one RGB byte buffer and writes it out as a PNG
 * through stb. The constructor fills the buffer and tries to load a font; if that fails, font_
 * stays null and the text calls do nothing. Shapes and glyphs alike end in Blend, which clips to
 * the buffer and mixes the colour in place, so later calls paint over earlier ones. Text decodes
 * UTF-8 to code points, measures them through TextWidth for the alignment, then blends a small
 * coverage bitmap per glyph.
 */
#include "game/sim/png_canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <filesystem>
#include <iterator>

#include "engine/content/resources.h"

// Both libraries are compiled here with internal linkage, so they never meet another
// copy in the same program (the windowed platform carries its own image writer).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Puzzle::Sim {
namespace {

// The code points of a UTF-8 text; a broken sequence reads as '?'.
std::vector<int> CodePoints(std::string_view text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no case and gets 0.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text must not be read past it. Skipping just one
        // byte lets decoding pick up again at the next valid lead byte.
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For 0xC3 0xA9 that gives 3, then (3 << 6) | 0x29 = 0xE9.
        int cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

// Projects the point onto the segment and clamps the parameter to 0..1, so beyond an end the
// distance is to that end point. A segment of zero length takes t = 0 and measures to its single
// point, which Dot relies on.
double DistanceToSegment(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? ((px - x0) * dx + (py - y0) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double cx = x0 + t * dx - px, cy = y0 + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

}  // namespace

// stbtt_fontinfo keeps a pointer into the font bytes, so data must stay alive and unchanged for as
// long as info is used.
struct PngCanvas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

PngCanvas::PngCanvas(int width, int height, Rgb background, const std::string& fontPath)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    // Three bytes per pixel without row padding; At, Blend and Save all depend on this layout.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    for (size_t i = 0; i < pixels_.size(); i += 3) {
        pixels_[i] = background.r;
        pixels_[i + 1] = background.g;
        pixels_[i + 2] = background.b;
    }
    std::filesystem::path file = fontPath;
    if (file.is_relative()) file = engine::Resources::Root() / file;
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    auto font = std::make_unique<Font>();
    font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty test comes first because stb reads the header straight from the buffer.
    if (font->data.empty() ||
        !stbtt_InitFont(&font->info, font->data.data(), stbtt_GetFontOffsetForIndex(font->data.data(), 0)))
        return;
    // Set only after stb has accepted the font, so a non-null font_ means one that is ready for
    // use.
    font_ = std::move(font);
}

// Defined here, where Font is a complete type, as unique_ptr needs that to delete it.
PngCanvas::~PngCanvas() = default;

bool PngCanvas::hasFont() const { return font_ != nullptr; }

// A position outside the canvas returns the default Rgb, which is black and cannot be told from a
// black pixel.
Rgb PngCanvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

// Ignores pixels off the canvas and coverage of zero or less, and caps coverage at 1, so callers
// may pass raw values. With 255 under, 33 over and coverage 0.5 the channel becomes 255 - 111 =
// 144.
void PngCanvas::Blend(int x, int y, Rgb colour, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    coverage = std::min(coverage, 1.0);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    auto mix = [coverage](uint8_t under, uint8_t over) {
        return static_cast<uint8_t>(std::lround(under + (over - under) * coverage));
    };
    pixels_[i] = mix(pixels_[i], colour.r);
    pixels_[i + 1] = mix(pixels_[i + 1], colour.g);
    pixels_[i + 2] = mix(pixels_[i + 2], colour.b);
}

// Takes the corners in either order and rounds them to whole pixels; the right and bottom edges
// are exclusive. From 10.4 to 12.6 it fills columns 10, 11 and 12, and a rectangle whose two edges
// round to the same pixel draws nothing.
void PngCanvas::FillRect(double x0, double y0, double x1, double y1, Rgb colour, double opacity) {
    const int left = static_cast<int>(std::lround(std::min(x0, x1)));
    const int right = static_cast<int>(std::lround(std::max(x0, x1)));
    const int top = static_cast<int>(std::lround(std::min(y0, y1)));
    const int bottom = static_cast<int>(std::lround(std::max(y0, y1)));
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
        for (int x = std::max(left, 0); x < std::min(right, width_); ++x) Blend(x, y, colour, opacity);
}

void PngCanvas::Line(double x0, double y0, double x1, double y1, Rgb colour, double thickness) {
    // Thinner strokes are widened to half a pixel so that they don't fade out.
    const double half = std::max(thickness, 0.5) / 2;
    // The box around the segment grows by half the thickness plus a pixel to take in the soft
    // edge; only pixels in it are tested.
    const int left = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
    const int right = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
    const int top = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
    const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
    for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) {
            const double d = DistanceToSegment(x + 0.5, y + 0.5, x0, y0, x1, y1);
            // Coverage falls from 1 to 0 across one pixel at the stroke's edge. For thickness 2,
            // half is 1: a centre 0.5 away gets 1, one at 1.0 gets 0.5, and one at 1.5 gets 0.
            // Blend drops the negative values farther out.
            Blend(x, y, colour, half + 0.5 - d);
        }
}

// A segment of zero length covers all points within half the thickness, which is a disc.
void PngCanvas::Dot(double x, double y, double radius, Rgb colour) { Line(x, y, x, y, colour, radius * 2); }

// Sums the advances and the kerning between neighbours, in pixels. Text moves its pen by the same
// rule, so the two loops must change together or centred and right-aligned text will shift.
double PngCanvas::TextWidth(std::string_view text, double size) const {
    if (!font_) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&font_->info, static_cast<float>(size));
    const std::vector<int> cps = CodePoints(text);
    double width = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font_->info, cps[i], &advance, &bearing);
        width += static_cast<float>(advance) * scale;
        if (i + 1 < cps.size())
            width += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, cps[i], cps[i + 1]));
    }
    return width;
}

void PngCanvas::Text(double x, double y, std::string_view text, double size, Rgb colour, Align align, bool vertical) {
    if (!font_) return;
    const float scale = stbtt_ScaleForPixelHeight(&font_->info, static_cast<float>(size));
    const double width = TextWidth(text, size);
    // The pen is an offset from the anchor along the baseline, so it starts negative for centred
    // and right-aligned text.
    double pen = align == Align::Left ? 0 : align == Align::Centre ? -width / 2 : -width;
    const std::vector<int> cps = CodePoints(text);
    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < cps.size(); ++i) {
        // The fraction goes to stb for subpixel rendering and the whole part is added back in
        // originX. At pen -12.3 the floor is -13 and the shift 0.7.
        const float shift = static_cast<float>(pen - std::floor(pen));
        int gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&font_->info, cps[i], scale, scale, shift, 0, &gx0, &gy0, &gx1, &gy1);
        const int w = gx1 - gx0, h = gy1 - gy0;
        // A glyph without ink, such as a space, has an empty box but still moves the pen below.
        if (w > 0 && h > 0) {
            glyph.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
            stbtt_MakeCodepointBitmapSubpixel(&font_->info, glyph.data(), w, h, w, scale, scale, shift, 0, cps[i]);
            const double originX = std::floor(pen) + gx0;
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx) {
                    const double coverage =
                        glyph[static_cast<size_t>(gy) * static_cast<size_t>(w) + static_cast<size_t>(gx)] / 255.0;
                    if (coverage <= 0) continue;
                    const double along = originX + gx;  // along the baseline
                    const double across = gy0 + gy;     // below the baseline
                    // Turning a quarter left sends the baseline direction up the page and "below
                    // the baseline" to the right. With the anchor at (100, 200), along 3 and
                    // across -5 land on (103, 195) when horizontal and on (95, 197) when vertical.
                    const double px = vertical ? x + across : x + along;
                    const double py = vertical ? y - along : y + across;
                    // Floor rather than a plain cast, which would round -0.5 to 0 and pull a pixel
                    // from outside onto the edge.
                    Blend(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)), colour, coverage);
                }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font_->info, cps[i], &advance, &bearing);
        pen += static_cast<float>(advance) * scale;
        if (i + 1 < cps.size())
            pen += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, cps[i], cps[i + 1]));
    }
}

bool PngCanvas::Save(const std::string& path) const {
    return stbi_write_png(path.c_str(), width_, height_, 3, pixels_.data(), width_ * 3) != 0;
}

}  // namespace Puzzle::Sim
