// Titles bent along an arc: the layout along the circle, and the character objects
// that draw it.
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screen/curved_text.h"
#include "screen_fixture.h"

namespace kestrel::test {
namespace {

using Components::CurvedText;

// Checks the arc geometry as plain data, then the child objects that CurvedText builds from it.
// Layout turns character widths, a radius and a spacing into an offset and a rotation for each
// glyph, measured from the middle of the line. The shared helper uses three letters 20 wide, so
// neighbouring centres are 20 apart before spacing. The component tests change the text or radius,
// run a frame and compare the children with the glyphs.
std::vector<CurvedText::Glyph> Three(float radius, float spacing = 0) {
    return CurvedText::Layout({"A", "B", "C"}, {20, 20, 20}, radius, spacing);
}

TEST(CurvedTextLayout, AnArchLowersAndTurnsTheOuterLettersSymmetrically) {
    // The circle's centre is at (0, -100). Twenty units of arc make 20 / 100 = 0.2 rad, so C sits
    // at about (19.9, -2.0), turned by about -11.5 degrees, and A mirrors it.
    const auto g = Three(100);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_NEAR(g[1].offset.x, 0, 1e-5f);
    EXPECT_NEAR(g[1].offset.y, 0, 1e-5f);
    EXPECT_NEAR(g[1].rotation, 0, 1e-4f);
    EXPECT_NEAR(g[0].offset.x, -g[2].offset.x, 1e-4f);
    EXPECT_NEAR(g[0].offset.y, g[2].offset.y, 1e-4f);
    EXPECT_LT(g[2].offset.y, 0) << "radius > 0 arches up: the ends sit lower than the middle";
    EXPECT_LT(g[2].rotation, 0) << "the right end turns clockwise";
    EXPECT_NEAR(g[0].rotation, -g[2].rotation, 1e-4f);
    // Every centre lies on the circle through the middle of the line.
    for (const auto& glyph : g) EXPECT_NEAR(glm::length(glyph.offset - engine::Vector2(0, -100)), 100, 1e-3f);
    // The arc between neighbours is their straight spacing: 20 units along the circle.
    EXPECT_NEAR(g[2].rotation * 3.14159265f / 180 * -100, 20, 1e-3f);
}

TEST(CurvedTextLayout, ANegativeRadiusSagsAndZeroIsAStraightLine) {
    // A negative radius puts the centre above the line, so the ends rise by about 2.0 and the
    // right letter turns counterclockwise.
    const auto sag = Three(-100);
    EXPECT_GT(sag[0].offset.y, 0);
    EXPECT_GT(sag[2].rotation, 0);

    // Radius 0 has no angle to divide by and is laid out flat: the centres are 20 + 5 = 25 apart,
    // at -25, 0 and 25.
    const auto straight = Three(0, 5);
    EXPECT_NEAR(straight[0].offset.x, -25, 1e-5f);
    EXPECT_NEAR(straight[2].offset.x, 25, 1e-5f);
    for (const auto& glyph : straight) {
        EXPECT_EQ(glyph.offset.y, 0);
        EXPECT_EQ(glyph.rotation, 0);
    }
    EXPECT_TRUE(CurvedText::Layout({}, {}, 100, 0).empty());
}

TEST(CurvedTextLayout, CharactersAreWholeUtf8Sequences) {
    // The four characters take one, two, three and four bytes, which covers each UTF-8 sequence
    // length.
    EXPECT_EQ(CurvedText::SplitCharacters("Aé€😀"), (std::vector<std::string>{"A", "é", "€", "😀"}));
    EXPECT_EQ(CurvedText::SplitCharacters(std::string("a\xC3", 2)), (std::vector<std::string>{"a", "\xC3"}))
        << "a cut sequence is kept byte by byte";
    // E2 announces three bytes, but 0x41 is no continuation byte. The lead byte stands alone and
    // the A after it is not swallowed.
    EXPECT_EQ(CurvedText::SplitCharacters(std::string("\xE2\x41", 2)), (std::vector<std::string>{"\xE2", "A"}));
}

class CurvedTextTest : public ScreenTest {
protected:
    CurvedTextTest() {
        title = Controllers::ShellUi::Label("Title", canvas, "WIN", 80, {600, 120}, {0, 0},
                                            Controllers::ShellUi::Palette::Gold());
        curve = title->gameObject()->AddComponent<CurvedText>();
        // Set before the first frame, so the first build already uses this radius.
        curve->radius = 300;
    }
    // Collects the drawn letters in child order. It relies on each child of the title carrying a
    // Text.
    std::vector<std::string> Characters() {
        std::vector<std::string> out;
        for (engine::Transform* child : title->transform().children())
            out.push_back(child->gameObject()->GetComponent<engine::ui::Text>()->text());
        return out;
    }
    engine::ui::Text* title = nullptr;
    CurvedText* curve = nullptr;
};

TEST_F(CurvedTextTest, EachCharacterIsDrawnByAChildPlacedAndTurnedOnTheArc) {
    Frames(1);
    EXPECT_EQ(Characters(), (std::vector<std::string>{"W", "I", "N"}));
    EXPECT_FALSE(title->enabled()) << "the source text no longer draws itself";
    EXPECT_EQ(title->text(), "WIN");
    ASSERT_EQ(curve->glyphs().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* rect = engine::ui::RectTransform::Of(title->transform().GetChild(static_cast<int>(i))->gameObject());
        EXPECT_NEAR(glm::length(rect->anchoredPosition() - curve->glyphs()[i].offset), 0, 1e-3f);
        const float turn = engine::math::EulerAngles(rect->transform().localRotation()).z;
        // Euler angles may come back as 0 to 360, so a clockwise -10 is brought to 350 before
        // comparing.
        const float expected = std::fmod(curve->glyphs()[i].rotation + 360.0f, 360.0f);
        // Wraps the difference into -180 to 180. Without it 0 and 359.99 would seem a full turn
        // apart instead of 0.01.
        EXPECT_NEAR(std::fmod(turn - expected + 540.0f, 360.0f) - 180.0f, 0, 1e-2f);
        const auto* letter = rect->gameObject()->GetComponent<engine::ui::Text>();
        EXPECT_EQ(letter->fontSize(), 80);
        EXPECT_EQ(letter->color(), Controllers::ShellUi::Palette::Gold());
    }
    const auto info = engine::ui::UiLocator::Find("Char2");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->visible);
}

TEST_F(CurvedTextTest, ANewTextOrArcRebuildsTheCharacters) {
    Frames(1);
    title->SetText("GO");
    Frames(1);
    EXPECT_EQ(Characters(), (std::vector<std::string>{"G", "O"}));
    const float before = curve->glyphs()[1].rotation;
    curve->radius = 150;
    Frames(1);
    // The right-hand letter's rotation is negative, so more turn means a smaller number. Halving
    // the radius from 300 to 150 doubles the angle.
    EXPECT_LT(curve->glyphs()[1].rotation, before) << "a tighter arc turns the letters more";
    // The old children are replaced and do not pile up: three letters became two, and the second
    // rebuild kept two.
    EXPECT_EQ(title->transform().childCount(), 2);
}

}  // namespace
}  // namespace kestrel::test
