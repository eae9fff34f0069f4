/*
 * Reads a sheet of icon shapes with its index of cells on first use, then shrinks single icons
 * into square masks. Either lookup runs Load when it has not run yet, and Load fills the alpha
 * plane and the cell table that the lookups read. A failed load leaves both empty, so lookups
 * simply miss. The result of Mask lives in one bitmap that the next successful call overwrites, so
 * a caller must finish with it first.
 */
#include "engine/platform/sdl/icon_sheet.h"

#include <algorithm>
#include <cmath>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/texture_image.h"

namespace engine::sdl {

void IconSheet::Load() {
    // Set before anything can fail, so a bad sheet is read and logged once, not on every lookup.
    loaded_ = true;
    auto image = TextureImage::Load(kSheet);
    if (!image) {
        Debug::LogWarning(std::string("UI: the icon sheet ") + kSheet + " " + image.error() + "; icons are not drawn");
        return;
    }
    // Both the image and the index are checked before any member is filled: an empty alpha_
    // therefore marks a failed load.
    auto index = Resources::TryLoad(kSheet);
    if (!index || !index->is_object() || !index->contains("icons") || !(*index)["icons"].is_object()) {
        Debug::LogWarning(std::string("UI: the icon index ") + kSheet + ".json cannot be read; icons are not drawn");
        return;
    }
    width_ = image->width;
    height_ = image->height;
    alpha_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    // Texture rows run bottom up; the index counts from the top.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            alpha_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
                image->rgba[(static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) +
                             static_cast<size_t>(x)) *
                                4 +
                            3];
    for (const auto& [name, cell] : (*index)["icons"].items()) {
        Cell c;
        // Absent fields take values that the range check below rejects.
        c.x = cell.value("x", -1);
        c.y = cell.value("y", -1);
        c.w = cell.value("w", 0);
        c.h = cell.value("h", 0);
        // Mask indexes alpha_ without checking the sheet's edges, so this test keeps its reads in
        // range. On a sheet 256 wide, x 128 with w 128 passes, while x 129 is left out.
        if (c.x < 0 || c.y < 0 || c.w <= 0 || c.h <= 0 || c.x + c.w > width_ || c.y + c.h > height_) {
            Debug::LogWarning("UI: icon '" + name + "' lies outside its sheet; left out");
            continue;
        }
        cells_.emplace(name, c);
    }
}

bool IconSheet::Has(std::string_view name) {
    if (!loaded_) Load();
    return cells_.count(std::string(name)) > 0;
}

const GlyphBitmap* IconSheet::Mask(std::string_view name, int pixels) {
    if (!loaded_) Load();
    auto it = cells_.find(std::string(name));
    if (it == cells_.end()) {
        // An empty alpha_ means Load has already warned. Otherwise insert reports true only for a
        // name not seen before, so each is logged once.
        if (!alpha_.empty() && warned_.insert(std::string(name)).second)
            Debug::LogWarning("UI: the icon sheet has no icon '" + std::string(name) + "'");
        return nullptr;
    }
    const Cell& c = it->second;
    // The result may be smaller than asked: a 128 by 128 cell gives 128 for 200, and 1 for 0.
    // Callers must take the size from the bitmap.
    const int side = std::clamp(pixels, 1, std::max(c.w, c.h));
    scratch_.width = scratch_.height = side;
    scratch_.offsetX = scratch_.offsetY = 0;
    scratch_.rgba.assign(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 255);
    // Each output pixel averages the sheet pixels it covers (a box filter).
    const float sx = static_cast<float>(c.w) / static_cast<float>(side),
                sy = static_cast<float>(c.h) / static_cast<float>(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Shrinking 128 to 48 makes sx 2.667, so output column 1 covers 2.667 to 5.333: sheet
            // columns 2 to 5 with weights 0.333, 1, 1 and 0.333.
            const float x0 = static_cast<float>(x) * sx, x1 = x0 + sx, y0 = static_cast<float>(y) * sy, y1 = y0 + sy;
            float sum = 0, area = 0;
            // Rounding can push the upper edge just past the cell; the c.h and c.w limits keep a
            // neighbouring icon from bleeding in.
            for (int py = static_cast<int>(y0); py < static_cast<int>(std::ceil(y1)) && py < c.h; ++py) {
                const float wy = std::min(y1, static_cast<float>(py + 1)) - std::max(y0, static_cast<float>(py));
                for (int px = static_cast<int>(x0); px < static_cast<int>(std::ceil(x1)) && px < c.w; ++px) {
                    const float wx = std::min(x1, static_cast<float>(px + 1)) - std::max(x0, static_cast<float>(px));
                    const float w = wx * wy;
                    sum += w * static_cast<float>(alpha_[static_cast<size_t>(c.y + py) * static_cast<size_t>(width_) +
                                                         static_cast<size_t>(c.x + px)]);
                    area += w;
                }
            }
            scratch_.rgba[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(area > 0 ? sum / area : 0));
        }
    return &scratch_;
}

}  // namespace engine::sdl
