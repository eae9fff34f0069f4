/*
 * Checks how text is measured, broken into lines, aligned and decoded, and which font files get
 * loaded. A FontLibrary supplies the faces, and the static TextLayout functions take it with a
 * FaceKey. Most expected sizes come from other Measure calls, not fixed pixel values. The last
 * test changes process-wide state, the KESTREL_FONT variable and the content root, so each change
 * must come before the library that should see it is constructed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/font_library.h"
#include "engine/platform/sdl/text_layout.h"

using namespace engine;
using engine::sdl::FaceKey;
using engine::sdl::FontLibrary;
using engine::sdl::TextBox;
using engine::sdl::TextLayout;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees a library used by another.
    FontLibrary fonts_;
};

TEST_F(TextLayoutTest, MeasuresGrowWithTheTextTheSizeAndBold) {
    ASSERT_TRUE(fonts_.ok());
    const Vector2 word = TextLayout::Measure(fonts_, "Fight", {false, 40}, 1);
    EXPECT_GT(TextLayout::Measure(fonts_, "Fight!!", {false, 40}, 1).x, word.x);
    // The tolerance is a tenth of the width at 40, so the width at 80 must be 1.9 to 2.1 times as
    // large.
    EXPECT_NEAR(TextLayout::Measure(fonts_, "Fight", {false, 80}, 1).x, 2 * word.x, 0.1f * word.x);
    EXPECT_GT(TextLayout::Measure(fonts_, "Fight", {true, 40}, 1).x, word.x);
    EXPECT_GE(word.y, 40);
    EXPECT_LT(word.y, 60);
    EXPECT_EQ(TextLayout::Measure(fonts_, "", {false, 40}, 1).x, 0);
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWrapAtSpacesInsideTheBox) {
    const FaceKey face{false, 30};
    const auto two = TextLayout::Lay(fonts_, "Level\nUp", face, 1, {});
    EXPECT_EQ(two.lines, 2);
    const Vector2 one = TextLayout::Measure(fonts_, "Level", face, 1);
    EXPECT_GT(two.size.y, 1.8f * one.y);

    const std::string text = "Not enough money to buy";
    const float wide = TextLayout::Measure(fonts_, text, face, 1).x;
    // At 60% of its one-line width the text needs at least two lines (1 / 0.6 is about 1.67), so a
    // count of 2 also shows that no line broke early.
    const auto wrapped = TextLayout::Lay(fonts_, text, face, 1, {wide * 0.6f, 400, 0, 0});
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_LE(wrapped.size.x, wide * 0.6f);
    float lastY = -1;
    for (const auto& g : wrapped.glyphs) {
        EXPECT_GE(g.y, lastY);  // glyphs go down line by line
        lastY = g.y;
        EXPECT_LE(g.x, wide * 0.6f);
    }
    // One word longer than the box stays whole.
    EXPECT_EQ(TextLayout::Lay(fonts_, "Unbreakable", face, 1, {10, 100, 0, 0}).lines, 1);
    // Spaces are laid out but not drawn.
    EXPECT_EQ(TextLayout::Lay(fonts_, "a b", face, 1, {}).glyphs.size(), 2u);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    const FaceKey face{false, 30};
    const float width = TextLayout::Measure(fonts_, "Gem", face, 1).x;
    struct Case {
        float alignX, alignY;
        float expectX;
    };
    // The expected x is the free width times alignX: for a word 50 wide in the 300 box, 0, 125 and
    // 250.
    for (const Case c : {Case{0, 0, 0}, Case{0.5f, 0.5f, (300 - width) / 2}, Case{1, 1, 300 - width}}) {
        const auto block = TextLayout::Lay(fonts_, "Gem", face, 1, {300, 200, c.alignX, c.alignY});
        ASSERT_FALSE(block.glyphs.empty());
        EXPECT_NEAR(block.glyphs.front().x, c.expectX, 1) << c.alignX;
        EXPECT_NEAR(block.glyphs.front().y, (200 - block.size.y) * c.alignY, 1) << c.alignY;
    }
}

TEST_F(TextLayoutTest, MalformedUtf8ReadsAsReplacementCharacters) {
    EXPECT_EQ(TextLayout::Decode("Gem \xE2\x9C\x93"), (std::vector<char32_t>{U'G', U'e', U'm', U' ', U'\u2713'}));
    // 0xFF can't start a UTF-8 sequence, and the cut-off E2 9C gives one replacement per byte. The
    // literal is split because "\xFFb" would read the b as another hex digit.
    EXPECT_EQ(TextLayout::Decode("a\xFF"
                                 "b\xE2\x9C"),
              (std::vector<char32_t>{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
}

TEST(FontLibraryTest, FontsComeFromTheSettingTheEnvironmentOrTheContent) {
    setenv("KESTREL_FONT", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 1);
    {
        FontLibrary mono;
        ASSERT_TRUE(mono.ok());
        EXPECT_EQ(mono.regularPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
        // Equal widths for narrow and wide letters show that the monospaced face is really in use.
        EXPECT_EQ(TextLayout::Measure(mono, "iiii", {false, 20}, 1).x,
                  TextLayout::Measure(mono, "WWWW", {false, 20}, 1).x);
        // No bold file named: the regular face is made bold.
        EXPECT_EQ(mono.boldPath(), mono.regularPath());
    }
    // Cleared before the next library is built, which would otherwise take the monospaced font
    // again.
    unsetenv("KESTREL_FONT");
    {
        // The faces the game ships: text, its bold, and the display face, all read
        // from under the content root.
        FontLibrary shipped;
        ASSERT_TRUE(shipped.ok());
        const std::string root = Resources::Root().string();
        EXPECT_EQ(shipped.regularPath(), root + "/" + FontLibrary::kContentRegular);
        EXPECT_EQ(shipped.boldPath(), root + "/" + FontLibrary::kContentBold);
        EXPECT_EQ(shipped.displayPath(), root + "/" + FontLibrary::kContentDisplay);
        // Three faces with three shapes.
        const float text = TextLayout::Measure(shipped, "WIN 1234", {false, 40}, 1).x;
        const float bold = TextLayout::Measure(shipped, "WIN 1234", {true, 40}, 1).x;
        // The third FaceKey field selects the display face.
        const float display = TextLayout::Measure(shipped, "WIN 1234", {false, 40, true}, 1).x;
        EXPECT_NE(text, bold);
        EXPECT_NE(display, text);
        EXPECT_NE(display, bold);
    }
    {
        // Content without fonts: no font of the system stands in; the text is not drawn.
        const std::filesystem::path saved = Resources::Root();
        Resources::SetRoot(std::filesystem::temp_directory_path());
        LogCapture log;
        FontLibrary none;
        // The fonts are looked up during construction, so the root can go back before the checks,
        // and a failing one can't leave it changed.
        Resources::SetRoot(saved);
        EXPECT_FALSE(none.ok());
        EXPECT_TRUE(log.Contains("fonts/Lato-Regular.ttf"));
        EXPECT_EQ(TextLayout::Measure(none, "Boss", {false, 30, true}, 1).x, 0);
    }

    LogCapture log;
    // A font path given explicitly but missing is an error, with no fall back to the content's
    // fonts.
    FontLibrary missing({"/no/such/font.ttf", "", ""});
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(TextLayout::Measure(missing, "text", {false, 20}, 1).x, 0);
}

}  // namespace
