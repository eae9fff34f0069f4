// Finding UI elements for scripts, the `dump ui` description and the render list.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_locator.h"
#include "engine/ui/ui_registry.h"
#include "engine/ui/ui_render_list.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using kestrel::test::UiFixture;

namespace {

// Two images share the name BtnOk: a half-transparent one with a Button and a label under
// PopupAlert, and one under HUD whose centre at y = -300 puts it wholly below the screen. The
// CanvasGroup on PopupAlert lets tests fade or disable the first without touching the second.
class LocatorTest : public UiFixture {
protected:
    LocatorTest() {
        popup = RectTransform::Create("PopupAlert", canvas);
        popup->StretchToParent();
        group = popup->gameObject()->AddComponent<CanvasGroup>();
        Image* ok = MakeImage("BtnOk", popup, {540, 700}, {300, 120});
        ok->SetColor({0.2f, 0.6f, 1, 0.5f});
        button = ok->gameObject()->AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        auto* label = RectTransform::Create("Label", ok->rectTransform());
        label->StretchToParent();
        text = label->gameObject()->AddComponent<Text>();
        text->SetText("OK");
        text->SetFontSize(40);
        auto* hud = RectTransform::Create("HUD", canvas);
        hud->StretchToParent();
        MakeImage("BtnOk", hud, {540, -300}, {100, 100});  // same name, off the screen
    }
    RectTransform* popup = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    Text* text = nullptr;
    int clicks = 0;
};

TEST_F(LocatorTest, FindsByNameOrPathAndTapsWhereItShows) {
    auto byName = UiLocator::Find("BtnOk");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->path, "Canvas/PopupAlert/BtnOk") << "the visible one of the two";
    EXPECT_TRUE(byName->visible);
    EXPECT_EQ(byName->center, Vector2(540, 700));
    EXPECT_TRUE(byName->selectable);
    EXPECT_TRUE(byName->interactable);
    EXPECT_EQ(byName->text, "OK");

    // A partial path is enough when its names match the tail of the full one. An element off the
    // screen is still found, but reported as not visible.
    auto offScreen = UiLocator::Find("HUD/BtnOk");
    ASSERT_TRUE(offScreen);
    EXPECT_FALSE(offScreen->visible);
    EXPECT_TRUE(UiLocator::Find("Canvas/PopupAlert/BtnOk/Label"));
    EXPECT_FALSE(UiLocator::Find("Alert/BtnOk")) << "paths match whole names";
    EXPECT_FALSE(UiLocator::Find("Missing"));

    // Tapping the reported centre checks that it is in the same coordinates the pointer uses.
    Tap(byName->center);
    EXPECT_EQ(clicks, 1);
}

// Fading keeps the element findable with `visible` false, while deactivating PopupAlert takes it
// out of the search. After that the bare name falls back to the HUD image.
TEST_F(LocatorTest, VisibilityFollowsActivityAndAlpha) {
    group->SetAlpha(0);
    auto faded = UiLocator::Find("PopupAlert/BtnOk");
    ASSERT_TRUE(faded);
    EXPECT_FALSE(faded->visible);
    group->SetAlpha(1);
    group->SetInteractable(false);
    EXPECT_FALSE(UiLocator::Find("PopupAlert/BtnOk")->interactable);
    popup->gameObject()->SetActive(false);
    EXPECT_FALSE(UiLocator::Find("PopupAlert/BtnOk")) << "only active elements";
    EXPECT_FALSE(UiLocator::Find("BtnOk")->visible);
}

// Two entries are expected: the button, whose text comes from its child label, and the label
// itself. PopupAlert and HUD have no graphic of their own, and the HUD image is off the screen.
TEST_F(LocatorTest, DescribeListsVisibleElementsWithTextsAndFlags) {
    button->SetInteractable(false);
    const nlohmann::json all = UiLocator::Describe();
    ASSERT_TRUE(all.is_array());
    ASSERT_EQ(all.size(), 2u) << all.dump(1);
    EXPECT_EQ(all[0]["name"], "BtnOk");
    EXPECT_EQ(all[0]["path"], "Canvas/PopupAlert/BtnOk");
    EXPECT_EQ(all[0]["kind"], "Button");
    EXPECT_EQ(all[0]["text"], "OK");
    EXPECT_EQ(all[0]["interactable"], false);
    EXPECT_EQ(all[0]["center"], nlohmann::json::array({540.0, 700.0}));
    EXPECT_EQ(all[1]["kind"], "Text");
    EXPECT_EQ(all[1]["text"], "OK");
    EXPECT_FALSE(all[1].contains("interactable"));
}

// The group's 0.5 multiplies each element's own alpha: 0.5 x 0.5 = 0.25 for the image, 1 x 0.5 for
// the text. Half the screen size halves the pixels, so the 300-wide button is drawn 150 wide and
// font size 40 becomes 20.
TEST_F(LocatorTest, RenderListCombinesAlphaAndSkipsWhatIsNotSeen) {
    group->SetAlpha(0.5f);
    Screen::SetSize(540, 960);
    const auto items = UiRenderList::Build();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, UiDrawKind::Image);
    EXPECT_EQ(items[0].name, "BtnOk");
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(items[0].color.b, 1);
    EXPECT_NEAR(items[0].rect.width, 150, 0.01f);
    EXPECT_EQ(items[1].kind, UiDrawKind::Text);
    EXPECT_EQ(items[1].text, "OK");
    EXPECT_FLOAT_EQ(items[1].fontSize, 20) << "pixels at half scale";
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    // The off-screen image is left out; the pressed tint shows.
    group->SetAlpha(1);
    // The button's centre (540, 700) on the half-size screen.
    Press({270, 350});
    const auto pressed = UiRenderList::Build();
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_FLOAT_EQ(pressed[0].color.r, 0.2f * button->colors.pressedColor.r);
}

// The fitted size must be the largest that fits: the text stays within 300, the width the label
// takes from its parent, and one size more overflows. The maximum of 80 is too large for this
// text, so shrinking has to happen.
TEST_F(LocatorTest, BestFitShrinksTextToItsRect) {
    text->SetText("A much longer label");
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMaxSize(80);
    const int fitted = text->resolvedFontSize();
    EXPECT_LT(fitted, 80);
    EXPECT_GE(fitted, text->resizeTextMinSize());
    const Vector2 s = UiRegistry::Current().MeasureText(text->text(), fitted, FontStyle::Normal, 1);
    EXPECT_LE(s.x, 300);
    EXPECT_GT(UiRegistry::Current().MeasureText(text->text(), fitted + 1, FontStyle::Normal, 1).x, 300);
}

}  // namespace
