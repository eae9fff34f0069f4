#pragma once
// The interface's icons: one sheet of white shapes (coverage in alpha) under the
// content root, icons/icons.png, and its index icons/icons.json, which names each
// icon's cell ({"icons": {"gem": {"x": 0, "y": 0, "w": 128, "h": 128}, ...}}, pixels
// from the sheet's top-left). Read the first time an icon is asked for; a missing or
// malformed sheet, or an unknown name, is warned about once and gives no icon.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/platform/sdl/font_library.h"

namespace engine::sdl {

class IconSheet {
public:
    static constexpr const char* kSheet = "icons/icons";

    // The icon's cell at `pixels` square (area-averaged down from the sheet, never up),
    // rows top first, offsets 0; none (nullptr) without that icon. Stays valid until
    // the next call.
    const GlyphBitmap* Mask(std::string_view name, int pixels);
    bool Has(std::string_view name);

private:
    struct Cell {
        int x = 0, y = 0, w = 0, h = 0;
    };
    void Load();

    bool loaded_ = false;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> alpha_;  // the sheet's coverage, rows top first
    std::unordered_map<std::string, Cell> cells_;
    std::unordered_set<std::string> warned_;
    GlyphBitmap scratch_;
};

}  // namespace engine::sdl
