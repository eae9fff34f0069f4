#pragma once
// The pixels of the current frame buffer, read back after drawing: screenshots and the
// pixel checks of the renderer's tests. Rows run top to bottom, 4 bytes (RGBA) a pixel.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

class FrameImage {
public:
    // Reads `width` x `height` pixels from the bottom-left of the bound frame buffer.
    static FrameImage Capture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // (x, y) from the top-left, as an image viewer shows it; black outside.
    Rgba At(int x, int y) const;
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Writes a PNG. Returns an error text, empty on success.
    std::string WritePng(const std::string& file) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine::sdl
