// Buttons give under the finger: the press shrinks them, the release brings them back,
// on unscaled time, without fighting other animations of the same button.
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "game/screen/button_press_scale.h"
#include "screen_fixture.h"

namespace kestrel::test {
namespace {

using Components::ButtonPressScale;

// Presses and releases one button and reads its scale between frames. The fixture puts a
// ButtonPressScale on the button and counts clicks, so the tests can see both the animation and
// the input it must not disturb. A press leads to 0.95 of the rest size and a release back to it,
// with waits of 0.2 s and 0.3 s that outlast each movement.
class ButtonPressScaleTest : public ScreenTest {
protected:
    ButtonPressScaleTest() {
        button = MakeButton("Btn");
        press = button->gameObject()->AddComponent<ButtonPressScale>();
        button->onClick.Add([this] { ++clicks; });
    }
    float Scale() const { return button->transform().localScale().x; }

    engine::ui::Button* button = nullptr;
    ButtonPressScale* press = nullptr;
    int clicks = 0;
};

TEST_F(ButtonPressScaleTest, PressingShrinksTheButtonAndReleasingBringsItBack) {
    Press("Btn");
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 0.95f, 1e-4f);
    EXPECT_TRUE(press->isPressed());
    Release("Btn");
    Seconds(0.3f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_EQ(clicks, 1) << "the animation does not get in the click's way";
}

TEST_F(ButtonPressScaleTest, TheAnimationRunsWhileTheGameIsPausedOrSpedUp) {
    // With a time scale of 0 an animation on scaled time would never move, and the button would
    // stay at 1.0.
    engine::Time::SetTimeScale(0);
    Press("Btn");
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 0.95f, 1e-4f);
    engine::Time::SetTimeScale(5);
    Release("Btn");
    // At time scale 5 a scaled animation would cover five times the distance in these two frames.
    // The size must still be short of 1.0.
    Frames(2);
    EXPECT_LT(Scale(), 1.0f) << "the spring-back takes real time, not battle time";
    Seconds(0.3f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(ButtonPressScaleTest, TheRestSizeIsTheOneAtThePressNotAHalfwayOne) {
    // The rest size is not assumed to be 1: from 2 the press leads to 0.95 * 2 = 1.9.
    button->transform().SetLocalScale({2, 2, 2});
    Press("Btn");
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 1.9f, 1e-4f);
    Release("Btn");
    Frames(2);
    // If the size on the way were taken as the rest size, say 1.95, this press would end near 1.85
    // and each quick press would shrink the button further.
    Press("Btn");  // pressed again while springing back
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 1.9f, 1e-4f) << "0.95 of the rest size, not of a size on the way";
    Release("Btn");
    Seconds(0.3f);
    EXPECT_NEAR(Scale(), 2.0f, 1e-4f);
}

TEST_F(ButtonPressScaleTest, ADisabledButtonOrOneUnderAnotherAnimationIsLeftAlone) {
    button->SetInteractable(false);
    Press("Btn");
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Release("Btn");

    button->SetInteractable(true);
    // An endless pulse that belongs to someone else.
    engine::Tween pulse = engine::Tweens::Scale(button->transform(), 1.1f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    Press("Btn");
    Release("Btn");
    // The pulse swings between 1.0 and 1.1 over 0.5 s, so after 0.3 s it is above 1.0. A press
    // animation on top would have pulled the size below that.
    Seconds(0.3f);
    EXPECT_TRUE(pulse.IsActive()) << "pressing does not cut the pulse";
    EXPECT_GT(Scale(), 1.0f);
}

TEST_F(ButtonPressScaleTest, TurningTheButtonOffWhilePressedPutsItBackAtRest) {
    Press("Btn");
    Seconds(0.2f);
    button->gameObject()->SetActive(false);
    // No frame runs after SetActive, so the reset happens during the deactivation. The later check
    // shows that no leftover animation moves the button again.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(press->isPressed());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonPressScaleTest, AttachingGoesToEveryButtonBelowTheRootOnce) {
    MakeButton("Other");
    engine::ui::Button* hidden = MakeButton("Hidden");
    hidden->gameObject()->SetActive(false);
    // The return value counts only newly added components: Other and the inactive Hidden make 2,
    // and a second call finds nothing to add.
    EXPECT_EQ(ButtonPressScale::AttachToAll(*canvas->gameObject()), 2) << "Btn already had one";
    EXPECT_EQ(ButtonPressScale::AttachToAll(*canvas->gameObject()), 0);
    EXPECT_NE(hidden->gameObject()->GetComponent<ButtonPressScale>(), nullptr);
    EXPECT_EQ(button->gameObject()->GetComponents<ButtonPressScale>().size(), 1u);
}

}  // namespace
}  // namespace kestrel::test
