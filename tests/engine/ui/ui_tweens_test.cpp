// UI tweens through the tweening library.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_locator.h"
#include "engine/ui/ui_tweens.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using kestrel::test::UiFixture;

namespace {

using UiTweenTest = UiFixture;

// Frame counts in these tests suppose about 60 frames a second. 15 frames are 0.25 s, half of the
// fade, so the image's alpha is near 0.4. After 45 the fade is over: the end value must be exact
// and the tween gone.
TEST_F(UiTweenTest, FadeChangesOnlyAlphaAndEndsExactly) {
    Image* image = MakeImage("toast", canvas, {540, 960}, {400, 100});
    image->SetColor({0, 0, 0, 0});
    auto* label = RectTransform::Create("label", image->rectTransform());
    Text* text = label->gameObject()->AddComponent<Text>();
    text->SetText("Video is not ready yet");
    text->SetColor({1, 1, 1, 0});

    DOFade(image, 0.8f, 0.5f).SetEase(Ease::Linear);
    DOFade(text, 1, 0.5f).SetEase(Ease::Linear);
    eng.RunFrames(15);
    EXPECT_GT(image->alpha(), 0.2f);
    EXPECT_LT(image->alpha(), 0.6f);
    eng.RunFrames(30);
    EXPECT_FLOAT_EQ(image->alpha(), 0.8f);
    EXPECT_FLOAT_EQ(text->alpha(), 1);
    EXPECT_EQ(image->color().r, 0);
    EXPECT_EQ(text->color().g, 1);
    EXPECT_FALSE(Tweens::IsTweening(image));

    // Unlike DOFade, this drives the colour channels as well as alpha, so the image ends red but
    // fully transparent and counts as not visible.
    DOColor(image, {1, 0, 0, 0}, 0.25f);
    eng.RunFrames(20);
    EXPECT_EQ(image->color(), Color(1, 0, 0, 0));
    EXPECT_FALSE(UiLocator::Find("toast")->visible);
}

// The delay ends around frame 120 and the fade around 150. The first tap takes frames 111 and 112,
// still within the delay; 40 more reach 152, by when OnComplete has made the group interactable.
TEST_F(UiTweenTest, GroupFadesInAfterADelayAndThenTakesPresses) {
    Image* image = MakeImage("skipButton", canvas, {540, 400}, {300, 120});
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    group->SetInteractable(false);
    DOFade(group, 1, 0.5f).SetDelay(2).OnComplete([group] { group->SetInteractable(true); });

    eng.RunFrames(110);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    Tap({540, 400});
    EXPECT_EQ(clicks, 0);
    eng.RunFrames(40);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    Tap({540, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTweenTest, SizeAndPositionTweensMoveTheRectAndStopWithIt) {
    auto* panel = RectTransform::Create("PanelLoader", canvas);
    panel->SetSizeDelta({1000, 1000});
    DOSizeDelta(panel, {0, 0}, 0.5f);
    eng.RunFrames(10);
    const float mid = panel->sizeDelta().x;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1000);
    // Kill() takes the target, returns how many tweens it stopped and leaves the size where it
    // was, without jumping to the end value.
    EXPECT_EQ(Tweens::Kill(panel), 1);
    eng.RunFrames(40);
    EXPECT_EQ(panel->sizeDelta().x, mid) << "killed through its target";

    DOAnchorPos(panel, {100, -50}, 0.2f);
    DOSizeDelta(panel, {2000, 2000}, 1);
    eng.RunFrames(15);
    EXPECT_EQ(panel->anchoredPosition(), Vector2(100, -50));
    EXPECT_NEAR(panel->screenCenter().x, 640, 0.01f);
    // The move needed about 12 of the 15 frames, but the size tween needs 60 and is still running
    // when its target is destroyed.
    DestroyImmediate(panel->gameObject());
    eng.RunFrames(60);  // the size tween ends quietly with its object
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// 0.1 s is about 6 frames and a slider announces real changes, so at least five values are
// expected. Strictly rising ones show that no step repeats or goes back.
TEST_F(UiTweenTest, SliderValueTweenIsHeardOnEveryStep) {
    Image* back = MakeImage("sliderBar", canvas, {540, 200}, {800, 40});
    auto* slider = back->gameObject()->AddComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
    DOValue(slider, 0.5f, 0.1f);
    eng.RunFrames(10);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    ASSERT_GE(heard.size(), 5u);
    EXPECT_FLOAT_EQ(heard.back(), 0.5f);
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_GT(heard[i], heard[i - 1]);

    Image* bar = MakeImage("bar", canvas, {540, 100}, {800, 40});
    bar->SetType(ImageType::Filled);
    bar->SetFillAmount(1);
    // 0.2 s is about 12 frames, so 20 are enough to end exactly on 0.25.
    DOFillAmount(bar, 0.25f, 0.2f);
    eng.RunFrames(20);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
}

}  // namespace
