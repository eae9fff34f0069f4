#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/font_library.h"

using engine::sdl::FaceKey;
using engine::sdl::FaceMetrics;
using engine::sdl::FontLibrary;
using engine::sdl::GlyphBitmap;

namespace {

struct Reading {
    FaceMetrics metrics;
    int advance = 0;
    int kerning = 0;
    GlyphBitmap glyph;
};

Reading Read(FontLibrary& fonts, FaceKey face) {
    return {fonts.Metrics(face), fonts.Advance(face, U'W'), fonts.Kerning(face, U'A', U'V'),
            fonts.Rasterize(face, U'g')};
}

// Best-fit text probes many sizes; only a few fonts stay open, and what a closed face
// answers (from what it kept, or opened again) must not change.
TEST(FontLibraryTest, FacesClosedToMakeRoomAnswerAsWhenOpen) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.ok());
    std::vector<FaceKey> faces;
    for (int size = 10; size < 10 + 3 * FontLibrary::kMaxOpenFaces; size += 1) faces.push_back({size % 2 == 0, size});
    std::vector<Reading> first;
    first.reserve(faces.size());
    for (const FaceKey& f : faces) first.push_back(Read(fonts, f));
    // Again in reverse, so the earliest faces, closed by now, open again.
    for (size_t i = faces.size(); i-- > 0;) {
        const Reading again = Read(fonts, faces[i]);
        const Reading& was = first[i];
        SCOPED_TRACE(faces[i].pixelSize);
        EXPECT_EQ(again.metrics.ascent, was.metrics.ascent);
        EXPECT_EQ(again.metrics.descent, was.metrics.descent);
        EXPECT_EQ(again.metrics.lineSkip, was.metrics.lineSkip);
        EXPECT_EQ(again.advance, was.advance);
        EXPECT_EQ(again.kerning, was.kerning);
        EXPECT_EQ(again.glyph.width, was.glyph.width);
        EXPECT_EQ(again.glyph.height, was.glyph.height);
        EXPECT_EQ(again.glyph.rgba, was.glyph.rgba);
    }
    EXPECT_GT(first.back().advance, first.front().advance);
}

// A rim drawn under a glyph must cover the whole glyph and a ring around it: the
// outlined bitmap is the plain one grown on every side, solid over the plain ink,
// and soft only at its new edge.
TEST(FontLibraryTest, AnOutlinedGlyphCoversThePlainOneWithARingAround) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.ok());
    for (const FaceKey plainFace : {FaceKey{false, 24, true}, FaceKey{true, 40}}) {
        for (int radius : {1, 3}) {
            SCOPED_TRACE(radius);
            FaceKey rimFace = plainFace;
            rimFace.outline = radius;
            const GlyphBitmap plain = fonts.Rasterize(plainFace, U'8');
            const GlyphBitmap rim = fonts.Rasterize(rimFace, U'8');
            ASSERT_GT(plain.width, 0);
            EXPECT_EQ(rim.width, plain.width + 2 * radius);
            EXPECT_EQ(rim.height, plain.height + 2 * radius);
            EXPECT_EQ(rim.offsetX, plain.offsetX - radius);
            EXPECT_EQ(rim.offsetY, plain.offsetY - radius);
            auto alpha = [](const GlyphBitmap& g, int x, int y) {
                return g.rgba[(static_cast<size_t>(y) * g.width + x) * 4 + 3];
            };
            int ringPixels = 0;
            for (int y = 0; y < plain.height; ++y)
                for (int x = 0; x < plain.width; ++x) {
                    const int inked = alpha(plain, x, y);
                    EXPECT_GE(alpha(rim, x + radius, y + radius), inked);
                    if (inked == 0 && alpha(rim, x + radius, y + radius) > 128) ++ringPixels;
                }
            EXPECT_GT(ringPixels, 0);
            // The face's measurements are the plain face's.
            EXPECT_EQ(fonts.Advance(rimFace, U'8'), fonts.Advance(plainFace, U'8'));
        }
    }
    // Nothing to grow: a space stays empty.
    EXPECT_EQ(fonts.Rasterize({false, 24, true, 2}, U' ').width, 0);
}

}  // namespace
