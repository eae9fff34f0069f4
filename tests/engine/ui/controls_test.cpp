// Sliders and toggles.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using kestrel::test::UiFixture;

namespace {

// The slider is centred at (540, 500) and 1000 wide, so its track runs from x = 40 to 1040 and
// tests write positions as 40 plus an offset. The listener logs announced values in `heard`, so a
// silent change shows as a missing entry.
class SliderTest : public UiFixture {
protected:
    SliderTest() {
        Image* back = MakeImage("slider", canvas, {540, 500}, {1000, 40});
        slider = back->gameObject()->AddComponent<Slider>();
        auto* area = RectTransform::Create("fillArea", back->rectTransform());
        area->StretchToParent();
        fill = RectTransform::Create("fill", area);
        fill->StretchToParent();
        fill->gameObject()->AddComponent<Image>();
        slider->SetFillRect(fill);
        slider->onValueChanged.Add([this](float v) { heard.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> heard;
};

// The repeated 0.25 is no change and adds nothing to `heard`; 7 is cut to the maximum of 1 before
// it is announced.
TEST_F(SliderTest, ValueIsClampedRoundedAndAnnouncedOncePerChange) {
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValue(7);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1}));
    EXPECT_FLOAT_EQ(slider->value(), 1);

    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // With whole numbers on, 3.6 rounds to 4, which is 4 / 10 = 0.4 of the range. The maximum has
    // to be raised first, or the value would be clamped to 1.
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
    slider->SetValueWithoutNotify(2);
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_EQ(heard.back(), 4);
}

TEST_F(SliderTest, FillCoversTheValue) {
    slider->SetValue(0.3f);
    Canvas::ForceUpdateCanvases();
    const Rect r = fill->screenRect();
    EXPECT_NEAR(r.x, 40, 0.01f);
    EXPECT_NEAR(r.width, 300, 0.01f);
    // Reversed, the same 300 pixels are measured from the right end: 1040 - 300 = 740.
    slider->SetDirection(SliderDirection::RightToLeft);
    EXPECT_NEAR(fill->screenRect().x, 40 + 700, 0.01f);
}

TEST_F(SliderTest, PressAndDragSetTheValueUnlessNotInteractable) {
    Press({40 + 250, 500});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    MoveTo({40 + 800, 510});
    MoveTo({40 + 900, 510});
    EXPECT_NEAR(slider->value(), 0.9f, 1e-4f);
    Release({40 + 900, 510});

    // An interactable slider would jump to 0.1 on this tap, so 0.9 shows that it was ignored.
    slider->SetInteractable(false);
    Tap({40 + 100, 500});
    EXPECT_NEAR(slider->value(), 0.9f, 1e-4f);
}

class ToggleTest : public UiFixture {
protected:
    // The listener keeps the `name` pointer and not a copy, so pass a string that outlives the
    // toggle, such as a literal. It logs "+" for on and "-" for off.
    Toggle* MakeToggle(const char* name, Vector2 at) {
        Image* box = MakeImage(name, canvas, at, {100, 100});
        auto* toggle = box->gameObject()->AddComponent<Toggle>();
        auto* mark = RectTransform::Create("Checkmark", box->rectTransform());
        mark->StretchToParent();
        toggle->SetGraphic(mark->gameObject()->AddComponent<Image>());
        toggle->onValueChanged.Add([this, name](bool on) { heard.push_back(std::string(name) + (on ? "+" : "-")); });
        return toggle;
    }
    std::vector<std::string> heard;
};

TEST_F(ToggleTest, ClickFlipsAndAnnounces) {
    Toggle* t = MakeToggle("sound", {200, 200});
    EXPECT_FALSE(t->isOn());
    EXPECT_FLOAT_EQ(t->graphic()->tint().a, 0);
    Tap({200, 200});
    EXPECT_TRUE(t->isOn());
    EXPECT_FLOAT_EQ(t->graphic()->tint().a, 1);
    Tap({200, 200});
    // Turning it on silently makes the following SetIsOn(true) no change, so neither call adds to
    // `heard`.
    t->SetIsOnWithoutNotify(true);
    t->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"sound+", "sound-"}));
    t->SetInteractable(false);
    Tap({200, 200});
    EXPECT_TRUE(t->isOn());
}

// Tapping b switches a off first, so "a-" is heard before "b+". The second tap on b is refused and
// not announced.
TEST_F(ToggleTest, GroupKeepsOneOn) {
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", {200, 200});
    Toggle* b = MakeToggle("b", {400, 200});
    a->SetGroup(group);
    b->SetGroup(group);
    Tap({200, 200});
    Tap({400, 200});
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    Tap({400, 200});  // the only one on stays on
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "a-", "b+"}));

    group->allowSwitchOff = true;
    Tap({400, 200});
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
