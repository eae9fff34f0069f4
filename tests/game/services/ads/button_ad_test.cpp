// The loading state of rewarded-video buttons, alone and driven by the service.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/services/ads/button_ad.h"

namespace kestrel::test {
namespace {

using Components::ButtonAd;

class ButtonAdTest : public AdsFixture {
protected:
    // The fields are wired by hand because the button is built in code, and the base constructor
    // has already started the engine these objects live in.
    ButtonAdTest() {
        auto* rt = engine::ui::RectTransform::Create("collectButton");
        button = rt->gameObject()->AddComponent<engine::ui::Button>();
        animator = rt->gameObject()->AddComponent<engine::Animator>();
        buttonAd = rt->gameObject()->AddComponent<ButtonAd>();
        buttonAd->button = button;
        buttonAd->_animator = animator;
    }
    engine::ui::Button* button = nullptr;
    engine::Animator* animator = nullptr;
    ButtonAd* buttonAd = nullptr;
};

// The unlock is timed by frames: 0.2 s is 12 frames and still inside the quarter second, and the
// further 0.1 s brings the total to 18 frames or 0.3 s, which is past it.
TEST_F(ButtonAdTest, LoadingLocksTheButtonUntilAQuarterSecondAfterDone) {
    buttonAd->SetLoading();
    EXPECT_FALSE(button->interactable());
    EXPECT_TRUE(animator->GetBool("Loading"));
    EXPECT_TRUE(log.Contains("Set Loading: False True"));
    buttonAd->SetLoadDone();
    StepSeconds(0.2);
    EXPECT_FALSE(button->interactable());
    StepSeconds(0.1);
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(animator->GetBool("Loading"));
    EXPECT_TRUE(log.Contains("Set Load Done: True False"));
}

// The object is switched off between the two calls, so the delayed unlock does not run. Even a
// full second, four times the delay, leaves the button locked until OnEnable resets it.
TEST_F(ButtonAdTest, DoneOnAnInactiveButtonWaitsForItsNextEnable) {
    buttonAd->SetLoading();
    buttonAd->gameObject()->SetActive(false);
    buttonAd->SetLoadDone();
    StepSeconds(1);
    EXPECT_FALSE(button->interactable());
    buttonAd->gameObject()->SetActive(true);
    EXPECT_TRUE(button->interactable()) << "enabling resets the state";
    EXPECT_FALSE(buttonAd->isLoading());
}

TEST_F(ButtonAdTest, PingPongButtonsStartTheirIdleAnimationWhenEnabled) {
    buttonAd->isPingPong = true;
    buttonAd->gameObject()->SetActive(false);
    buttonAd->gameObject()->SetActive(true);
    EXPECT_TRUE(animator->GetBool("PingPong"));
}

// With a load delay of 1 s the video is ready after 1.5 s. The 1 s video has ended after 1.2 s,
// yet the button stays locked because the stop hook waits for the close; the last 0.4 s covers the
// quarter-second unlock delay.
TEST_F(ButtonAdTest, TheServiceHooksHoldTheButtonFromTheRequestToTheClose) {
    // The hooks are set before Start and capture this, so they reach the button owned by the
    // fixture's engine.
    Configure({{.id = 6, .videoLength = 1}});
    // What the HUD will connect: its buttonAdsTrigger's loading state.
    ads().onWatchRewardAdStart = [this] { buttonAd->SetLoading(); };
    ads().onWatchRewardAdStop = [this] { buttonAd->SetLoadDone(); };
    Start();
    StepSeconds(1.5);
    facade->ShowRewardedVideo("video_win_claim", [] {});
    EXPECT_FALSE(button->interactable());
    StepSeconds(1.2);
    EXPECT_FALSE(button->interactable());
    Sdk(6).PressClose();
    StepSeconds(0.4);
    EXPECT_TRUE(button->interactable());
}

}  // namespace
}  // namespace kestrel::test
