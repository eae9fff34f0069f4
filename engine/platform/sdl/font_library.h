#pragma once
// The fonts text is drawn with: a regular and a bold face, opened at every pixel size
// asked for, with glyph metrics, kerning and rasterised glyphs (SDL_ttf).
//
// Where the font files come from, first found wins:
//   regular: FontSettings::regularPath, $KESTREL_FONT, DejaVuSans.ttf of the system;
//   bold:    FontSettings::boldPath, $KESTREL_FONT_BOLD, DejaVuSans-Bold.ttf of the
//            system when the regular face is the system one, else the regular face
//            made bold by SDL_ttf.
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
};

// A face: bold or not, at a size in pixels (the em size, as UI font sizes are).
struct FaceKey {
    bool bold = false;
    int pixelSize = 14;
    uint32_t Packed() const { return (static_cast<uint32_t>(pixelSize) << 1) | (bold ? 1u : 0u); }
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
    static const char* const kSystemRegular;
    static const char* const kSystemBold;

    explicit FontLibrary(FontSettings settings = {});
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    bool ok() const { return !regular_.bytes.empty(); }
    const std::string& regularPath() const { return regular_.path; }
    const std::string& boldPath() const { return bold_.path; }

    // Sizes are kept within 1..kMaxPixelSize.
    FaceMetrics Metrics(FaceKey face);
    // Pen advance of one character in pixels (0 without a font).
    int Advance(FaceKey face, char32_t c);
    int Kerning(FaceKey face, char32_t previous, char32_t c);
    // Empty (width 0) for a glyph with no ink, such as a space.
    GlyphBitmap Rasterize(FaceKey face, char32_t c);

private:
    struct File {
        std::string path;
        std::string bytes;
        bool synthesizeBold = false;
    };
    struct FaceHandle;
    FaceHandle* Face(FaceKey face);
    // Opens the face's font again if it was closed; false if it cannot open.
    bool Open(FaceHandle& face);
    static FaceKey Clamp(FaceKey face);

    File regular_;
    File bold_;
    bool ttfStarted_ = false;
    std::unordered_map<uint32_t, std::unique_ptr<FaceHandle>> faces_;
    int openFaces_ = 0;
    uint64_t uses_ = 0;
};

}  // namespace engine::sdl
