#pragma once
// A small RGB raster for report plots, written out as PNG: filled rectangles,
// anti-aliased lines and dots, and text in a TrueType font (the game's text face by
// default; a relative font path is read under the content root),
// horizontal or turned a quarter left for a vertical axis title. Coordinates are
// pixels from the top-left corner. Without a readable font the text is left out and
// `hasFont()` says so; everything else still draws.
//
//   PngCanvas canvas(1200, 800, Rgb{255, 255, 255});
//   canvas.Line(10, 10, 200, 100, Rgb{200, 0, 0}, 2);
//   canvas.Text(20, 40, "level", 16, Rgb{0, 0, 0});
//   canvas.Save("plot.png");
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Puzzle::Sim {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

class PngCanvas {
public:
    enum class Align { Left, Centre, Right };

    static constexpr const char* DEFAULT_FONT = "fonts/Lato-Regular.ttf";

    PngCanvas(int width, int height, Rgb background, const std::string& fontPath = DEFAULT_FONT);
    ~PngCanvas();
    PngCanvas(const PngCanvas&) = delete;
    PngCanvas& operator=(const PngCanvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasFont() const;
    Rgb At(int x, int y) const;

    void FillRect(double x0, double y0, double x1, double y1, Rgb colour, double opacity = 1);
    void Line(double x0, double y0, double x1, double y1, Rgb colour, double thickness = 1);
    void Dot(double x, double y, double radius, Rgb colour);
    // `y` is the text's baseline; with `vertical` the text runs upwards from (x, y),
    // its baseline on the vertical line x, and `align` applies along that line.
    void Text(double x, double y, std::string_view text, double size, Rgb colour, Align align = Align::Left,
              bool vertical = false);
    double TextWidth(std::string_view text, double size) const;

    // False when the file cannot be written.
    bool Save(const std::string& path) const;

private:
    void Blend(int x, int y, Rgb colour, double coverage);

    struct Font;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;  // RGB rows from the top
    std::unique_ptr<Font> font_;
};

}  // namespace Puzzle::Sim
