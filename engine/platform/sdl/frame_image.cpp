/*
 * Reads the frame buffer back into a top-down RGBA image that can be sampled or saved as a PNG.
 * Capture needs a current GL context; the image it returns owns its pixels and no longer depends
 * on GL.
 */
#include "engine/platform/sdl/frame_image.h"

#include <GLES3/gl3.h>

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::sdl {

FrameImage FrameImage::Capture(int width, int height) {
    FrameImage image;
    if (width <= 0 || height <= 0) return image;
    image.width_ = width;
    image.height_ = height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows start at the bottom.
    image.pixels_.resize(raw.size());
    // Flips the rows: with a height of 3, output row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + row * static_cast<size_t>(height - 1 - y), row,
                    image.pixels_.data() + row * static_cast<size_t>(y));
    return image;
}

Rgba FrameImage::At(int x, int y) const {
    // Out-of-range coordinates give a zeroed Rgba, alpha included, which also covers an empty
    // image.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p =
        pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string FrameImage::WritePng(const std::string& file) const {
    if (empty()) return "nothing to capture";
    if (!stbi_write_png(file.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) return "cannot write " + file;
    return {};
}

}  // namespace engine::sdl
