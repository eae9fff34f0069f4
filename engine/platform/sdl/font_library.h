#pragma once
// The fonts text is drawn with: the text face (regular and bold) and the display face
// (titles, buttons, numbers), opened at every pixel size asked for, with glyph metrics,
// kerning and rasterised glyphs (SDL_ttf), plain or grown by an outline.
//
// Where the font files come from, first found wins:
//   regular: FontSettings::regularPath, $KESTREL_FONT, fonts/Lato-Regular.ttf under the
//            content root (never a font of the system);
//   bold:    FontSettings::boldPath, $KESTREL_FONT_BOLD, fonts/Lato-Bold.ttf beside a
//            content regular face, else the regular face made bold by SDL_ttf;
//   display: FontSettings::displayPath, $KESTREL_FONT_DISPLAY,
//            fonts/LilitaOne-Regular.ttf under the content root, else the bold face.
// A font file that cannot be read is logged once; without a regular face no text is
// drawn (ok() is false).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

struct FontSettings {
    std::string regularPath;
    std::string boldPath;
    std::string displayPath;
};

// A face: text (bold or not) or display, at a size in pixels (the em size, as UI font
// sizes are). A glyph with an outline is its plain shape grown by that many pixels all
// round (measurements are the plain face's: the outline spills past the pen).
struct FaceKey {
    bool bold = false;
    int pixelSize = 14;
    bool display = false;
    int outline = 0;  // 0..kMaxOutline pixels
    static constexpr int kMaxOutline = 63;
    uint32_t Packed() const {
        return (static_cast<uint32_t>(pixelSize) << 8) | (static_cast<uint32_t>(outline & kMaxOutline) << 2) |
               (display ? 2u : 0u) | (bold ? 1u : 0u);
    }
    friend bool operator==(const FaceKey&, const FaceKey&) = default;
};

struct FaceMetrics {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below it (positive)
    int height = 0;    // ascent + descent
    int lineSkip = 0;  // baseline to baseline
};

// A glyph drawn white with its coverage in alpha, cropped to its ink; rows top first.
// (offsetX, offsetY) is the top-left of the bitmap from the pen position on the line's
// top edge (x right, y down).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    std::vector<uint8_t> rgba;
};

class FontLibrary {
public:
    static constexpr int kMaxPixelSize = 512;
    // Fonts open at once; the least recently used closes first (its measurements stay).
    static constexpr int kMaxOpenFaces = 8;
    // Under the content root.
    static const char* const kContentRegular;
    static const char* const kContentBold;
    static const char* const kContentDisplay;

    explicit FontLibrary(const FontSettings& settings = {});
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    bool ok() const { return !regular_.bytes.empty(); }
    const std::string& regularPath() const { return regular_.path; }
    const std::string& boldPath() const { return bold_.path; }
    const std::string& displayPath() const { return display_.path; }

    // Sizes are kept within 1..kMaxPixelSize.
    FaceMetrics Metrics(FaceKey face);
    // Pen advance of one character in pixels (0 without a font).
    int Advance(FaceKey face, char32_t c);
    int Kerning(FaceKey face, char32_t previous, char32_t c);
    // Empty (width 0) for a glyph with no ink, such as a space.
    GlyphBitmap Rasterize(FaceKey face, char32_t c);
    // A glyph's coverage grown by `radius` pixels, smooth at its edge; the bitmap grows
    // by the radius on every side and its offsets move out to match.
    static GlyphBitmap Outline(const GlyphBitmap& glyph, int radius);

private:
    struct File {
        std::string path;
        std::string bytes;
        bool synthesizeBold = false;
    };
    // Reads the three faces' files (font_files.cpp, shared by both rasterisers).
    void ReadFiles(const FontSettings& settings);
    const File& FileOf(FaceKey face) const;
    struct FaceHandle;
    FaceHandle* Face(FaceKey face);
    // Opens the face's font again if it was closed; false if it cannot open.
    bool Open(FaceHandle& face);
    static FaceKey Clamp(FaceKey face);

    File regular_;
    File bold_;
    File display_;
    bool ttfStarted_ = false;
    std::unordered_map<uint32_t, std::unique_ptr<FaceHandle>> faces_;
    int openFaces_ = 0;
    uint64_t uses_ = 0;
};

}  // namespace engine::sdl
