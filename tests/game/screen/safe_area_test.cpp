// The safe-area fit: a rect over the root canvas follows the screen's safe area, and
// with fitWindowShape the whole reference layout stays on screen at any window shape.
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/screen/safe_area.h"
#include "screen_fixture.h"

namespace kestrel::test {
namespace {

using Components::SafeArea;

// Sets screen sizes and safe areas, runs a frame and compares the resulting rect on screen with
// the safe area, to within half a pixel. The fixture stretches a rect over the root canvas, so
// without a SafeArea component it would cover the whole screen. Other tests check the anchor
// arithmetic on its own and the option that fits the layout to the window shape.
void ExpectRect(const engine::Rect& actual, const engine::Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 0.5f) << label;
    EXPECT_NEAR(actual.y, expected.y, 0.5f) << label;
    EXPECT_NEAR(actual.width, expected.width, 0.5f) << label;
    EXPECT_NEAR(actual.height, expected.height, 0.5f) << label;
}

class SafeAreaTest : public ScreenTest {
protected:
    SafeAreaTest() {
        safe = engine::ui::RectTransform::Create("safeTf", canvas);
        safe->StretchToParent();
    }
    engine::Rect OnScreen() {
        // Anchor changes reach screenRect only through a canvas layout, so one is forced before
        // reading.
        engine::ui::Canvas::ForceUpdateCanvases();
        return safe->screenRect();
    }
    engine::ui::RectTransform* safe = nullptr;
};

TEST_F(SafeAreaTest, TheRectCoversExactlyTheSafeAreaAndFollowsItsChanges) {
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetSafeArea({0, 90, 1080, 2160});
    safe->gameObject()->AddComponent<SafeArea>();
    eng.RunFrames(1);
    ExpectRect(OnScreen(), {0, 90, 1080, 2160}, "a notch and a bar");

    // A turned phone: the cut-out moves to the left edge.
    engine::Screen::SetSize(2340, 1080);
    // The component must notice the change by itself: size and area are both swapped and nothing
    // but a frame runs before the check.
    engine::Screen::SetSafeArea({120, 0, 2100, 1080});
    eng.RunFrames(1);
    ExpectRect(OnScreen(), {120, 0, 2100, 1080}, "landscape");

    engine::Screen::SetSafeArea({0, 0, 2340, 1080});
    eng.RunFrames(1);
    ExpectRect(OnScreen(), {0, 0, 2340, 1080}, "no cut-out");
}

TEST_F(SafeAreaTest, AnchorsForOddAreasStayOnTheScreen) {
    struct Case {
        engine::Rect safe;
        int w, h;
        engine::Vector2 min, max;
    };
    // Anchors are the area's edges divided by the screen size. In the second case 54 / 1080 = 0.05
    // and (54 + 972) / 1080 = 0.95. An empty area or screen gives the full range, which also
    // avoids dividing by zero, and edges beyond the screen are held to 0 and 1.
    const Case cases[] = {
        {{0, 0, 1080, 1920}, 1080, 1920, {0, 0}, {1, 1}},
        {{54, 96, 972, 1728}, 1080, 1920, {0.05f, 0.05f}, {0.95f, 0.95f}},
        {{0, 0, 0, 0}, 1080, 1920, {0, 0}, {1, 1}},            // no area reported
        {{0, 0, 1080, 1920}, 0, 0, {0, 0}, {1, 1}},            // no screen yet
        {{-40, -10, 1200, 2000}, 1080, 1920, {0, 0}, {1, 1}},  // larger than the screen
    };
    for (const Case& c : cases) {
        const auto [min, max] = SafeArea::AnchorsFor(c.safe, c.w, c.h);
        EXPECT_NEAR(min.x, c.min.x, 1e-5f);
        EXPECT_NEAR(min.y, c.min.y, 1e-5f);
        EXPECT_NEAR(max.x, c.max.x, 1e-5f);
        EXPECT_NEAR(max.y, c.max.y, 1e-5f);
    }
}

TEST_F(SafeAreaTest, FittingTheWindowShapeKeepsTheWholeReferenceLayoutOnAWideWindow) {
    engine::Screen::SetSize(1920, 1080);
    // The option is set before the first frame, so the scaler is already switched when the canvas
    // is measured.
    safe->gameObject()->AddComponent<SafeArea>()->fitWindowShape = true;
    eng.RunFrames(1);
    const auto* scaler = canvas->gameObject()->GetComponent<engine::ui::CanvasScaler>();
    EXPECT_EQ(scaler->screenMatchMode, engine::ui::ScreenMatchMode::Expand);
    engine::ui::Canvas::ForceUpdateCanvases();
    const engine::Vector2 size = canvas->size();
    EXPECT_GE(size.x, 1080 - 0.5f);
    EXPECT_GE(size.y, 1920 - 0.5f) << "a 1920-tall reference panel fits the canvas";
    const float scale = canvas->gameObject()->GetComponent<engine::ui::Canvas>()->scaleFactor();
    // Expand takes the smaller ratio: 1920 / 1080 is about 1.78 and 1080 / 1920 is 0.5625. At
    // 0.5625 the canvas is about 3413 by 1920 units, so the full reference height fits and the
    // spare room is at the sides.
    EXPECT_NEAR(scale, 1080.0f / 1920.0f, 1e-4f);
}

}  // namespace
}  // namespace kestrel::test
