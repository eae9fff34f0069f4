/*
 * Checks where UI rectangles end up on screen for different screen sizes, scaler settings and
 * parents. Offsets and sizes are given in canvas units, multiplied by the canvas scale and
 * compared as screen pixels, with y counted up from the bottom edge. The scale comes from
 * comparing the screen with a 1080 x 1920 reference, so at that size units and pixels agree. Some
 * tests read the rectangles straight after setup, while those that resize an existing layout run a
 * frame first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/screen.h"
#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using kestrel::test::UiFixture;

namespace {

// Takes the lower-left corner and the size in pixels. A hundredth of a pixel absorbs the rounding
// that fractional scales bring.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct ScreenCase {
    int width, height;
    float scale;  // expected for match 0.5 against 1080 x 1920
};

// UiFixture already brings the gtest base class, so only the parameter interface is added.
// TestWithParam would bring that base in a second time.
class CanvasScalingTest : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScalingTest, PinnedStretchedAndCentredChildrenFollowTheScreen) {
    const ScreenCase sc = GetParam();
    Screen::SetSize(sc.width, sc.height);
    const float W = static_cast<float>(sc.width), H = static_cast<float>(sc.height), s = sc.scale;

    auto* corner = RectTransform::Create("corner", canvas);
    // Pinned to the upper-right corner, 20 and 30 units inside it. The left edge is therefore 20 +
    // 200 = 220 units from the right side: at 540 x 960 and scale 0.5, x is 540 - 110 = 430.
    corner->PinTo({1, 1}, {200, 100}, {-20, -30});
    auto* panel = RectTransform::Create("panel", canvas);
    // The margins are left, bottom, right and top, so the width loses 10 + 30 units and the height
    // 20 + 40.
    panel->StretchToParent(10, 20, 30, 40);
    auto* centred = RectTransform::Create("centred", canvas);
    // Only the size is set, so this also pins the defaults: anchored and pivoted at the parent's
    // centre.
    centred->SetSizeDelta({300, 150});
    // Nested: pinned to the panel's lower-left corner.
    auto* inner = RectTransform::Create("inner", panel);
    inner->PinTo({0, 0}, {50, 60}, {5, 6});

    EXPECT_NEAR(canvas->gameObject()->GetComponent<Canvas>()->scaleFactor(), s, 1e-4f);
    ExpectRect(canvas->screenRect(), 0, 0, W, H);
    ExpectRect(corner->screenRect(), W - 220 * s, H - 130 * s, 200 * s, 100 * s);
    ExpectRect(panel->screenRect(), 10 * s, 20 * s, W - 40 * s, H - 60 * s);
    ExpectRect(centred->screenRect(), W / 2 - 150 * s, H / 2 - 75 * s, 300 * s, 150 * s);
    // Offsets add up through the parents before scaling: 10 + 5 across and 20 + 6 up.
    ExpectRect(inner->screenRect(), 15 * s, 26 * s, 50 * s, 60 * s);
    EXPECT_NEAR(corner->screenCenter().x, W - 120 * s, 0.01f);
}

// At match 0.5 the scale is the square root of width ratio times height ratio. 1080 x 2400 gives
// sqrt(1 * 1.25), and 2160 x 1920 gives sqrt(2 * 1). When both ratios agree, the scale is that
// ratio.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalingTest,
                         ::testing::Values(ScreenCase{1080, 1920, 1.0f}, ScreenCase{540, 960, 0.5f},
                                           ScreenCase{1080, 2400, std::sqrt(1.25f)},
                                           ScreenCase{2160, 1920, std::sqrt(2.0f)},
                                           ScreenCase{720, 1280, 720.0f / 1080.0f}));

TEST_F(UiFixture, ScalerModesPickTheirScale) {
    // Used on its own without a canvas. For 2160 x 1920 the width ratio is 2 and the height ratio
    // 1, so Expand must take the smaller and Shrink the larger.
    CanvasScaler scaler;
    scaler.screenMatchMode = ScreenMatchMode::Expand;
    EXPECT_FLOAT_EQ(scaler.ScaleFor(2160, 1920), 1.0f);
    scaler.screenMatchMode = ScreenMatchMode::Shrink;
    EXPECT_FLOAT_EQ(scaler.ScaleFor(2160, 1920), 2.0f);
    scaler.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // Match 0 follows the width alone, hence 2.
    scaler.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(scaler.ScaleFor(2160, 1920), 2.0f);
    // In this mode the screen size has no say and the set factor comes back as it is.
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(scaler.ScaleFor(2160, 1920), 1.5f);
}

TEST_F(UiFixture, ResizingTheScreenKeepsAPinnedRectOnItsCorner) {
    auto* corner = RectTransform::Create("corner", canvas);
    corner->PinTo({1, 1}, {100, 100}, {-10, -10});
    ExpectRect(corner->screenRect(), 970, 1810, 100, 100);
    Screen::SetSize(1080 * 2, 1920 * 2);
    eng.RunFrames(1);
    // The frame placed it: its Transform reads true before anyone asks for the rect.
    EXPECT_EQ(corner->transform().position(), Vector3(2160 - 20, 3840 - 20, 0));
    // Both the 10-unit margin and the 100-unit size double: (10 + 100) * 2 = 220 pixels from each
    // far edge. The stored offset itself stays at -10.
    ExpectRect(corner->screenRect(), 2160 - 220, 3840 - 220, 200, 200);
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
}

TEST_F(UiFixture, MovingTheTransformDirectlyUpdatesTheAnchoredPosition) {
    auto* rt = RectTransform::Create("moved", canvas);
    rt->PinTo({1, 0}, {100, 100}, {-50, 50});
    const Vector3 before = rt->transform().position();
    EXPECT_NEAR(before.x, 1030, 0.01f);
    // What a position tween or a punch does to the object.
    rt->transform().SetPosition(before + Vector3(0, 200, 0));
    // At scale 1 the 200 pixels add 200 units to the old offset of 50.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-50, 250));
    // Doubling the screen shows that the move was kept as an offset: 250 * 2 puts the pivot at y
    // 500, whereas the old 50 would put it back at 100.
    Screen::SetSize(2160, 3840);
    eng.RunFrames(1);
    // Pivot (lower-right) at (2160 - 100, 500); the rect is 200 pixels now.
    EXPECT_NEAR(rt->screenCenter().x, 2160 - 100 - 100, 0.01f);
    EXPECT_NEAR(rt->screenCenter().y, 500 + 100, 0.01f);
}

TEST_F(UiFixture, CanvasUnderAMovedNonUiParentStillCoversTheScreen) {
    auto* holder = GameObject::Create("holder");
    holder->transform().SetPosition({3, 4, 5});
    // Applied to the canvas, this scale and shift would move and double every rectangle. The
    // screen rectangles below must show neither.
    holder->transform().SetLocalScale({2, 2, 2});
    auto* nested = MakeCanvas("NestedCanvas");
    nested->transform().SetParent(&holder->transform(), false);
    auto* child = RectTransform::Create("child", nested);
    child->PinTo({0, 0}, {100, 100}, {0, 0});
    ExpectRect(nested->screenRect(), 0, 0, 1080, 1920);
    ExpectRect(child->screenRect(), 0, 0, 100, 100);
}

TEST_F(UiFixture, GridLayoutPlacesChildrenAndGrowsToHoldThem) {
    auto* content = RectTransform::Create("content", canvas);
    // Stretched along the parent's top edge with the pivot on it, so the width follows the canvas
    // and added height grows downwards.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* grid = content->gameObject()->AddComponent<LayoutGroup>();
    grid->kind = LayoutKind::Grid;
    grid->cellSize = {300, 200};
    // A column takes 300 + 60 units, but the last one needs no gap after it. That is why one
    // spacing is added back when the columns are counted.
    grid->spacing = {60, 20};
    grid->padding = {30, 30, 10, 10};
    grid->fitContent = true;
    std::vector<RectTransform*> cells;
    cells.reserve(7);
    for (int i = 0; i < 7; ++i) cells.push_back(RectTransform::Create("cell" + std::to_string(i), content));
    Canvas::ForceUpdateCanvases();
    // (1080 - 60 + 60) / 360 = 3 columns, 3 rows.
    EXPECT_FLOAT_EQ(content->size().y, 10 + 3 * 200 + 2 * 20 + 10);
    ExpectRect(cells[0]->screenRect(), 30, 1920 - 10 - 200, 300, 200);
    // Cell 4 is in the second row and second column. Its lower edge is two cells and one gap below
    // the padding: 2 * 200 + 20 = 420.
    ExpectRect(cells[4]->screenRect(), 30 + 360, 1920 - 10 - 420, 300, 200);
    ExpectRect(cells[6]->screenRect(), 30, 1920 - 10 - 640, 300, 200);
}

}  // namespace
