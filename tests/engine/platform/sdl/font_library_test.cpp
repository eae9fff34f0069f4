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
    return {fonts.Metrics(face), fonts.Advance(face, U'W'), fonts.Kerning(face, U'A', U'V'), fonts.Rasterize(face, U'g')};
}

// Best-fit text probes many sizes; only a few fonts stay open, and what a closed face
// answers (from what it kept, or opened again) must not change.
TEST(FontLibraryTest, FacesClosedToMakeRoomAnswerAsWhenOpen) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.ok());
    std::vector<FaceKey> faces;
    for (int size = 10; size < 10 + 3 * FontLibrary::kMaxOpenFaces; size += 1) faces.push_back({size % 2 == 0, size});
    std::vector<Reading> first;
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

}  // namespace
