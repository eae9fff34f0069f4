// The report's PNG raster: shapes land on the pixels they should, text draws ink where
// it is put (upwards when vertical), and the file read back holds the same picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/png_canvas.h"
#include "game/sim/report_png.h"
#include "tests/support/temp_dir.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace kestrel::test {
namespace {

using Puzzle::Sim::PngCanvas;
using Puzzle::Sim::Rgb;

// This is both the background the canvases below start with and the colour Inked compares against.
// A canvas cleared to another colour would count as ink all over.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{200, 20, 20};

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Pixels that are no longer the background inside a box.
int Inked(const PngCanvas& c, int x0, int y0, int x1, int y1) {
    // The box is half open like FillRect's: x1 and y1 are left out, so a box may end exactly on
    // the canvas size. A blended edge pixel counts as ink too, since the test is for exact white.
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Same(c.At(x, y), kWhite)) ++count;
    return count;
}

TEST(PngCanvasTest, RectanglesAndLinesColourTheirPixelsAndNoOthers) {
    PngCanvas c(60, 40, kWhite);
    // The last two coordinates are a far corner, not a size: columns 10 to 19 and rows 5 to 14
    // turn red. Read as a width and height, the rectangle would reach column 29 and row 19, and
    // the probe at (20, 15) would fail.
    c.FillRect(10, 5, 20, 15, kRed);
    EXPECT_TRUE(Same(c.At(10, 5), kRed));
    EXPECT_TRUE(Same(c.At(19, 14), kRed));
    EXPECT_TRUE(Same(c.At(20, 15), kWhite)) << "the far edges are open";
    c.Line(0, 30, 59, 30, kRed, 3);
    EXPECT_TRUE(Same(c.At(30, 30), kRed));
    EXPECT_TRUE(Same(c.At(30, 25), kWhite));
    c.FillRect(-10, -10, 5, 5, kRed);  // off the edge: clipped, no fault
    EXPECT_TRUE(Same(c.At(0, 0), kRed));
    // This box lies right of both rectangles and above the line. In a row-by-row buffer, an
    // unclipped x of -10 would land on column 50 of the row before, which is inside the box.
    EXPECT_EQ(Inked(c, 40, 0, 60, 20), 0);
}

TEST(PngCanvasTest, TextDrawsInkAlongItsBaselineOrUpwardsWhenVertical) {
    PngCanvas c(300, 300, kWhite);
    // Text needs a font file on the machine running the test, so its absence skips the text checks
    // and does not fail them.
    if (!c.hasFont()) GTEST_SKIP() << "no font at " << PngCanvas::DEFAULT_FONT;
    // The exact width depends on the font, so the bounds are loose: eight characters at size 20
    // may average from 5 to 15 pixels each.
    const double width = c.TextWidth("level 10", 20);
    EXPECT_GT(width, 40);
    EXPECT_LT(width, 120);
    c.Text(20, 50, "level 10", 20, kRed);
    EXPECT_GT(Inked(c, 20, 30, 20 + static_cast<int>(width) + 2, 55), 50);
    EXPECT_EQ(Inked(c, 0, 60, 300, 300), 0) << "nothing below the line";

    PngCanvas v(300, 300, kWhite);
    // For vertical text x = 150 is the baseline and y = 250 the start, so the measured width
    // becomes a height that is subtracted from 250 in the box below.
    v.Text(150, 250, "attempts", 20, kRed, PngCanvas::Align::Left, true);
    EXPECT_GT(Inked(v, 130, 250 - static_cast<int>(v.TextWidth("attempts", 20)), 152, 251), 50);
    EXPECT_EQ(Inked(v, 0, 0, 300, 150), 0) << "it runs upwards from its start, no further";
    EXPECT_EQ(Inked(v, 160, 0, 300, 300), 0) << "the letters stand left of their baseline";
}

TEST(PngCanvasTest, TheSavedFileReadsBackAsTheSamePicture) {
    TempDir dir;
    PngCanvas c(32, 16, kWhite);
    c.FillRect(4, 4, 12, 12, kRed);
    const std::string path = (dir.path() / "shape.png").string();
    ASSERT_TRUE(c.Save(path));
    int w = 0, h = 0, channels = 0;
    // The final 3 asks stb_image for RGB whatever the file stores, which is what makes the 3-byte
    // step below right. The file's own channel count goes to `channels` and is not used.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows follow each other without padding: pixel (5, 2) of a 32-wide picture starts at
            // byte (2 * 32 + 5) * 3 = 207.
            const unsigned char* p = pixels + (static_cast<ptrdiff_t>(y) * w + x) * 3;
            ASSERT_TRUE(Same({p[0], p[1], p[2]}, c.At(x, y))) << x << "," << y;
        }
    stbi_image_free(pixels);
    EXPECT_FALSE(c.Save((dir.path() / "missing" / "shape.png").string())) << "an unwritable path says so";
}

TEST(ReportPngTest, BossLevelsStandOnTheirShadedBand) {
    TempDir dir;
    std::vector<Puzzle::Sim::LevelSummary> levels(20);
    // Levels count from 1 and the index from 0, so the boss flag falls on i = 9 and i = 19, which
    // are levels 10 and 20.
    for (int i = 0; i < 20; ++i) {
        auto& s = levels[static_cast<size_t>(i)];
        s.level = i + 1;
        s.runsPlayed = s.runsPassed = 2;
        s.firstAttemptWinRate = 1;
        s.attemptsToPass = 1;
        s.battleSeconds = 15;
        s.gemsEarned = 100.0 * (i + 1);
        s.gemsSpent = 90.0 * (i + 1);
        s.unitPrice = 50.0 + i;
        s.armyStrength = 2.0 + i;
        s.boss = (i + 1) % 10 == 0;
    }
    Puzzle::Sim::SimSettings settings;
    settings.lastLevel = 20;
    settings.runs = 2;
    settings.policy = "frugal";
    // The report of one player, and the curve of three (here three times the same).
    for (const char* name : {"report.png", "curve.png"}) {
        const std::string path = (dir.path() / name).string();
        // The name is compared through std::string because two char pointers would compare by
        // address.
        ASSERT_TRUE(name == std::string("report.png")
                        ? Puzzle::Sim::WriteReportPng(path, settings, levels)
                        : Puzzle::Sim::WriteCurvePng(path, settings, levels, levels, levels));
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
        ASSERT_NE(pixels, nullptr) << name;
        EXPECT_GT(w, 1000);
        EXPECT_GT(h, 1000);
        // Below the title (whose legend shows a sample of it), the band colour fills two
        // runs of columns: levels 10 and 20.
        std::vector<bool> banded(static_cast<size_t>(w), false);
        for (int y = 100; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = pixels + (static_cast<ptrdiff_t>(y) * w + x) * 3;
                // One pixel of the exact band colour marks its whole column, so a curve or grid
                // line drawn over part of the band does not break the run.
                if (p[0] == 251 && p[1] == 222 && p[2] == 222) banded[static_cast<size_t>(x)] = true;
            }
        int bandColumns = 0;
        // Only the left edge of a run is counted: a marked column whose left neighbour is
        // unmarked. Columns 200 to 240 and 500 to 540, for example, would give 2.
        for (int x = 0; x < w; ++x)
            if (banded[static_cast<size_t>(x)] && (x == 0 || !banded[static_cast<size_t>(x - 1)])) ++bandColumns;
        stbi_image_free(pixels);
        EXPECT_EQ(bandColumns, 2) << name << ": levels 10 and 20";
    }
}

}  // namespace
}  // namespace kestrel::test
