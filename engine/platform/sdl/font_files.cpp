// What FontLibrary does the same with either rasteriser (SDL_ttf on the desktop,
// stb_truetype in the browser): which font files a face reads, and the face keys.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/font_library.h"

namespace engine::sdl {

const char* const FontLibrary::kContentRegular = "fonts/Lato-Regular.ttf";
const char* const FontLibrary::kContentBold = "fonts/Lato-Bold.ttf";
const char* const FontLibrary::kContentDisplay = "fonts/LilitaOne-Regular.ttf";

namespace font_files_detail {

std::string Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// In one read: a stream iterator copies a character at a time, which cost more than
// the rest of opening the fonts.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return {};
    return bytes;
}

// A font shipped under the content root, or "" when there is none.
std::string ContentFont(const char* relative) {
    std::error_code ec;
    const std::filesystem::path path = Resources::Root() / relative;
    return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

}  // namespace font_files_detail

void FontLibrary::ReadFiles(const FontSettings& settings) {
    using font_files_detail::ContentFont;
    using font_files_detail::Environment;
    using font_files_detail::ReadFile;
    std::string regular = settings.regularPath;
    if (regular.empty()) regular = Environment("KESTREL_FONT");
    // The game's own faces only: a font of the system would change every text's size.
    const bool contentRegular = regular.empty();
    if (contentRegular) regular = (Resources::Root() / kContentRegular).string();
    regular_.path = regular;
    regular_.bytes = ReadFile(regular);
    if (regular_.bytes.empty()) {
        Debug::LogError("Text: cannot read the font " + regular + "; no text is drawn");
        return;
    }

    std::string bold = settings.boldPath;
    if (bold.empty()) bold = Environment("KESTREL_FONT_BOLD");
    if (bold.empty() && contentRegular) bold = ContentFont(kContentBold);
    if (!bold.empty()) {
        bold_.path = bold;
        bold_.bytes = ReadFile(bold);
        if (bold_.bytes.empty())
            Debug::LogWarning("Text: cannot read the bold font " + bold + "; bold text is made from " + regular);
    }
    if (bold_.bytes.empty()) {
        bold_.path = regular_.path;
        bold_.synthesizeBold = true;
    }

    std::string display = settings.displayPath;
    if (display.empty()) display = Environment("KESTREL_FONT_DISPLAY");
    if (display.empty()) display = ContentFont(kContentDisplay);
    if (!display.empty()) {
        display_.path = display;
        display_.bytes = ReadFile(display);
        if (display_.bytes.empty())
            Debug::LogWarning("Text: cannot read the display font " + display + "; titles use the bold face");
    }
    if (display_.bytes.empty()) {
        display_.path = bold_.path;
        display_.synthesizeBold = bold_.synthesizeBold;
    }
}

const FontLibrary::File& FontLibrary::FileOf(FaceKey face) const {
    if (face.display && !display_.bytes.empty()) return display_;
    if (face.display || face.bold) return bold_.synthesizeBold ? regular_ : bold_;
    return regular_;
}

// Measurements do not depend on the outline, so one open font serves all of them.
FaceKey FontLibrary::Clamp(FaceKey face) {
    face.pixelSize = std::clamp(face.pixelSize, 1, kMaxPixelSize);
    face.outline = 0;
    if (face.display) face.bold = false;
    return face;
}

}  // namespace engine::sdl
