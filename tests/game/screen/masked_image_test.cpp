// Images cut to rounded rectangles and circles, their children clipped to the rect.
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_render_list.h"
#include "game/screen/masked_image.h"
#include "screen_fixture.h"

namespace kestrel::test {
namespace {

using Components::MaskedImage;
using Components::MaskShape;

// Checks how MaskedImage picks a rounded sprite and clips its children. The radius is half the
// shorter side for a circle, and for a rounded shape the given value held between 0 and that half:
// on 100 by 60, 80 becomes 30 and -5 becomes 0. The component tests then change size and settings,
// run a frame and read back the sprite and the RectMask.
TEST(MaskedImageSprite, TheRadiusFollowsTheShapeAndTheShorterSide) {
    EXPECT_EQ(MaskedImage::SpriteFor(MaskShape::Circle, 0, {100, 60}), "rounded:30");
    EXPECT_EQ(MaskedImage::SpriteFor(MaskShape::Rounded, 24, {100, 60}), "rounded:24");
    EXPECT_EQ(MaskedImage::SpriteFor(MaskShape::Rounded, 80, {100, 60}), "rounded:30") << "at most a half side";
    EXPECT_EQ(MaskedImage::SpriteFor(MaskShape::Rounded, -5, {100, 60}), "rounded:0");
    EXPECT_EQ(MaskedImage::SpriteFor(MaskShape::Circle, 0, {0, 0}), "rounded:0");
}

class MaskedImageTest : public ScreenTest {};

TEST_F(MaskedImageTest, TheImageTakesItsShapeClipsItsChildrenAndFollowsItsSize) {
    engine::ui::Image* image = Controllers::ShellUi::Box("Avatar", canvas, {200, 200}, {0, 0}, {1, 1, 1, 1});
    // Twice the size of its parent, so it would stick out on all sides without clipping.
    Controllers::ShellUi::Box("Picture", image->rectTransform(), {400, 400}, {0, 0}, {1, 0, 0, 1});
    auto* mask = image->gameObject()->AddComponent<MaskedImage>();
    mask->shape = MaskShape::Circle;
    Frames(1);
    EXPECT_EQ(image->sprite(), "rounded:100");
    EXPECT_NE(image->gameObject()->GetComponent<engine::ui::RectMask>(), nullptr);
    // Guards against an empty check: if Picture were missing from the render list, the loop would
    // pass without testing the clip.
    bool drawn = false;
    for (const engine::ui::UiRenderItem& item : engine::ui::UiRenderList::Build()) {
        if (item.name != "Picture") continue;
        drawn = true;
        EXPECT_TRUE(item.clipped);
        EXPECT_EQ(item.clip, image->rectTransform()->screenRect()) << "the child is clipped to the image's rect";
    }
    EXPECT_TRUE(drawn);

    // The sprite is chosen anew when the size changes: the shorter side is now 80, so the radius
    // drops from 100 to 40.
    image->rectTransform()->SetSizeDelta({120, 80});
    Frames(1);
    EXPECT_EQ(image->sprite(), "rounded:40");

    // Clipping can be switched off later, and the mask added earlier is then removed from the
    // object.
    mask->clipChildren = false;
    Frames(1);
    EXPECT_EQ(image->gameObject()->GetComponent<engine::ui::RectMask>(), nullptr);
}

TEST_F(MaskedImageTest, AMaskThatClipsNothingAddsNone) {
    engine::ui::Image* image = Controllers::ShellUi::Box("Badge", canvas, {90, 90}, {0, 0}, {1, 1, 1, 1});
    auto* mask = image->gameObject()->AddComponent<MaskedImage>();
    mask->clipChildren = false;
    // Apply works without waiting for a frame. The default shape is rounded with radius 24, which
    // a 90-wide badge leaves uncut because its half side is 45.
    mask->Apply();
    Frames(1);
    EXPECT_EQ(image->sprite(), "rounded:24");
    EXPECT_EQ(image->gameObject()->GetComponent<engine::ui::RectMask>(), nullptr);
}

}  // namespace
}  // namespace kestrel::test
