// The popup framework: show and hide, the close button, the queue and the final
// action, the delayed payout, alerts, the loading indicator, the introductions, and
// scene loads closing every popup.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/boot_scene.h"
#include "game/audio/popup_setting.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_alert.h"
#include "game/shell/popup_controller.h"
#include "game/shell/popup_delete_show.h"
#include "game/shell/popup_fomation_show.h"
#include "game/shell/popup_full_screen.h"
#include "game/shell/popup_loading.h"
#include "game/shell/popup_quit.h"
#include "game/shell/shell_ui.h"
#include "shell_fixture.h"

using namespace Controllers;
using kestrel::test::ShellFixture;

namespace {

// A full-screen popup that counts its resets.
class ProbePopup final : public engine::ComponentOf<ProbePopup, PopupFullScreen> {
public:
    // Replaces the popup's own reset with a count, which lets a test see how often a show asked
    // for one.
    void ResetComponent() override { ++resets; }
    int resets = 0;
};

class PopupTest : public ShellFixture {
protected:
    // Builds the controller and runs one frame so that it has started before a test uses its
    // popups. "Level" is an empty scene, there only so that a load has a target.
    PopupTest() {
        main = Scenes::BuildMainController();
        popups = main->Popup.get();
        Frames(1);
        engine::SceneManager::Register("Level", [] {});
    }

    // Builds a bare popup beside the real ones, under the same safe-area parent. MainObj has to be
    // set because it is the panel that the opening works on. There is no close button or animator;
    // a test that needs one adds it before the first Show().
    ProbePopup* MakeProbe(const std::string& name) {
        auto* safeTf = engine::ui::RectTransform::Of(popups->safeTf->gameObject());
        ShellUi::PopupFrame frame = ShellUi::Popup(name, safeTf, {600, 600});
        auto* probe = frame.root->gameObject()->AddComponent<ProbePopup>();
        probe->MainObj = frame.panel->gameObject();
        return probe;
    }

    MainController* main = nullptr;
    PopupController* popups = nullptr;
};

TEST_F(PopupTest, ShowingOpensThePopupAndScalesItsPanelInOverAFadingInDimmer) {
    PopupAlert* alert = popups->PopupAlert.get();
    auto* dim = alert->gameObject()->GetComponent<engine::ui::Image>();
    ASSERT_NE(dim, nullptr);
    // The dimmer's own alpha is read before the first show, because Show() sets it to 0 and fades
    // it back up to this value.
    const float dimAlpha = dim->alpha();
    EXPECT_GT(dimAlpha, 0.2f);
    EXPECT_LT(dimAlpha, 0.9f) << "the game stays visible behind a popup";
    // The opening runs on unscaled time: a stopped game does not hold it up.
    engine::Time::SetTimeScale(0);
    alert->Show("Hello");
    EXPECT_TRUE(alert->IsShowing());
    EXPECT_TRUE(popups->IsPopupShowing());
    engine::Transform& panel = alert->MainObj->transform();
    // No frame has run since Show(), so the small scale and the clear dimmer are set by the call
    // itself. Otherwise the popup could flash at full size for a frame.
    EXPECT_FLOAT_EQ(panel.localScale().x, PopupBase::OPEN_SCALE);
    EXPECT_FLOAT_EQ(dim->alpha(), 0);
    Frames(6);
    EXPECT_GT(panel.localScale().x, PopupBase::OPEN_SCALE) << "the panel grows";
    EXPECT_GT(dim->alpha(), 0);
    // The overshoot lasts a few frames at most, so the scale is sampled after each one. The
    // threshold of 1.01 keeps rounding near 1 from counting as an overshoot.
    bool overshot = false;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        overshot = overshot || panel.localScale().x > 1.01f;
    }
    EXPECT_TRUE(overshot) << "it eases past its size and settles back";
    EXPECT_EQ(panel.localScale(), engine::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(dim->alpha(), dimAlpha);
    // The opening must leave no tween behind on the panel, where it could go on changing the
    // scale.
    EXPECT_FALSE(engine::Tweens::IsTweening(&panel));
    engine::Time::SetTimeScale(1);

    // Showing it again while open replays the opening from the small size.
    Frames(1);
    alert->Show("Again");
    Frames(6);
    // Six frames into the second opening the panel is away from its full size, which it had
    // reached before, so the animation did start over.
    EXPECT_NE(panel.localScale(), engine::Vector3(1, 1, 1));
    Seconds(0.4);
    EXPECT_FLOAT_EQ(dim->alpha(), dimAlpha) << "the dimmer keeps its own alpha over openings";
}

TEST_F(PopupTest, TheCloseButtonRaisesCloseCallbackThenHidesAndHideRunsHideCallback) {
    ProbePopup* probe = MakeProbe("Probe");
    auto* close = ShellUi::PushButton("BtnClose", engine::ui::RectTransform::Of(probe->MainObj.get()), "X", {100, 100},
                                      {200, 200}, ShellUi::Palette::Neutral());
    probe->BtnClose = close;
    std::vector<std::string> calls;
    // Each callback notes what it sees when it runs, so the list gives both the order and whether
    // the popup was still open at that moment.
    probe->CloseCallback.Add([&] { calls.push_back(probe->IsShowing() ? "close while open" : "close after hide"); });
    probe->HideCallback = [&] { calls.push_back("hidden"); };
    probe->Show();
    // Tap() finds the button through the UI locator and refuses one that is not visible, so the
    // opened popup gets a frame first.
    Frames(1);
    ASSERT_TRUE(Tap("BtnClose"));
    EXPECT_FALSE(probe->IsShowing());
    EXPECT_EQ(calls, (std::vector<std::string>{"close while open", "hidden"}));
}

TEST_F(PopupTest, FullScreenShowResetsAndPlaysTheAppearStateWhenThereIsAnAnimator) {
    ProbePopup* plain = MakeProbe("Plain");
    plain->Show();
    EXPECT_EQ(plain->resets, 1);

    ProbePopup* animated = MakeProbe("Animated");
    auto controller = std::make_shared<engine::AnimatorController>();
    // With a second state in the controller, being in PopupAppear has to come from a request for
    // that state and not from its being the only one there.
    controller->AddState("Idle");
    controller->AddState("PopupAppear", 0.5f, false);
    auto* animator = animated->MainObj->AddComponent<engine::Animator>();
    animator->SetController(controller);
    animated->Show();  // first activation: the animator is found now
    EXPECT_EQ(animated->resets, 1);
    EXPECT_TRUE(animator->IsInState("PopupAppear"));
}

TEST_F(PopupTest, ProcessNextShowsQueuedPopupsInOrderSkipsDestroyedOnesThenRunsTheKeptFinalAction) {
    ProbePopup* first = MakeProbe("First");
    ProbePopup* gone = MakeProbe("Gone");
    ProbePopup* second = MakeProbe("Second");
    popups->PopupQueue = {first, gone, second};
    // Destroyed after it was queued, so the queue holds an entry whose object is gone. The second
    // ProcessNext() must pass over it and show the next popup in the same call.
    engine::DestroyImmediate(gone->gameObject());
    int finals = 0;
    popups->FinalAction = [&] { ++finals; };

    popups->ProcessNext();
    EXPECT_TRUE(first->IsShowing());
    EXPECT_FALSE(second->IsShowing());
    popups->ProcessNext();
    EXPECT_TRUE(second->IsShowing());
    EXPECT_EQ(finals, 0);
    // The queue is empty now, so this call reaches the final action. It is not cleared by running,
    // and a further call runs it again.
    popups->ProcessNext();
    EXPECT_EQ(finals, 1);
    popups->ProcessNext();
    EXPECT_EQ(finals, 2) << "the final action is kept";
}

TEST_F(PopupTest, DelayAddGemPaysThenRunsTheFinalActionEvenWhenThePopupClosesMeanwhile) {
    ProbePopup* result = MakeProbe("PopupVictory");
    Data().UserData.SetGem(10);
    // Stores the balance as the final action sees it. A value of 100 proves that the gems were
    // added before the action ran.
    std::vector<int64_t> balanceAtFinal;
    popups->FinalAction = [&] { balanceAtFinal.push_back(Data().UserData.Gem()); };
    result->Show();
    result->DelayAddGem(1.0f, 90);
    Seconds(0.9);
    EXPECT_EQ(Data().UserData.Gem(), 10);
    // The popup closes at 0.9 s with the payment still waiting. Closing must not cancel it: 10 +
    // 90 = 100 is there by 1.1 s.
    popups->HideAll();
    Seconds(0.2);
    EXPECT_EQ(Data().UserData.Gem(), 100);
    EXPECT_EQ(balanceAtFinal, (std::vector<int64_t>{100}));

    result->Show();
    // This variant pays nothing. The queue is empty, so the next action is the final action, which
    // runs between 1.4 and 1.6 s.
    result->DelayPlayNextAction(1.5f);
    Seconds(1.4);
    EXPECT_EQ(balanceAtFinal.size(), 1u);
    Seconds(0.2);
    EXPECT_EQ(balanceAtFinal.size(), 2u);
}

TEST_F(PopupTest, AlertsShowTheirMessageASecondReplacesTheFirstAndOkCloses) {
    PopupAlert* alert = popups->PopupAlert.get();
    alert->Show(PopupAlert::NOT_ENOUGH_MONEY);
    Frames(1);
    EXPECT_EQ(TextOf("PopupAlert/MainObj/DescText"), "Not enough money");
    // The second message is shown without closing the first. The same popup takes the new text,
    // which is why one PopupAlert is counted below.
    alert->Show(PopupAlert::NO_MORE_SPACE_LEFT);
    Frames(1);
    EXPECT_EQ(TextOf("DescText"), "No more space left");
    EXPECT_EQ(engine::FindObjectsOfType<PopupAlert>().size(), 1u);
    ASSERT_TRUE(Tap("BtnOk"));
    EXPECT_FALSE(alert->IsShowing());
    EXPECT_FALSE(popups->IsPopupShowing());
    EXPECT_STREQ(PopupAlert::CANT_RECEIVE_FREE_UNIT, "Can't receive free unit");
    EXPECT_STREQ(PopupAlert::CANT_BUY_MORE_UNIT, "Can't buy more unit");
}

// A platform that says whether the run can end itself.
class QuitPlatform final : public engine::PlatformServices {
public:
    // The flag is fixed for the life of the platform, so the test installs a new one to switch
    // between the two answers.
    explicit QuitPlatform(bool quits) : quits_(quits) {}
    engine::RuntimePlatform platform() const override { return engine::RuntimePlatform::Headless; }
    void OpenURL(std::string_view) override {}
    bool canQuit() const override { return quits_; }

private:
    bool quits_;
};

TEST_F(PopupTest, EscClosesTheTopPopupEverywhereAndAsksToQuitOnlyWhereTheRunCanEndItself) {
    ASSERT_TRUE(popups->PopupSetting);
    ASSERT_TRUE(popups->PopupQuit);
    // Half a second of frames follows the key press, so the opening or closing it caused is over
    // before the next check or press.
    auto esc = [&] {
        eng().input().ReportKeyDown(engine::KeyCode::Escape);
        Frames(30);
    };
    for (bool quits : {true, false}) {
        SCOPED_TRACE(quits ? "a desktop" : "a web page");
        eng().SetPlatform(std::make_unique<QuitPlatform>(quits));
        popups->PopupSetting->Show();
        Frames(30);
        esc();
        EXPECT_FALSE(popups->PopupSetting->IsShowing()) << "Esc closes the open popup";
        EXPECT_FALSE(popups->PopupQuit->IsShowing()) << "and asks nothing after it";
        // Nothing is open at this second press, so it is the one that may ask to quit, and only if
        // the platform says the run can end. The third press then closes the question, or finds
        // nothing to close.
        esc();
        EXPECT_EQ(popups->PopupQuit->IsShowing(), quits);
        EXPECT_EQ(popups->IsPopupShowing(), quits);
        esc();
        EXPECT_FALSE(popups->IsPopupShowing()) << "Esc on the question closes it";
        EXPECT_FALSE(engine::Application::quitRequested());
    }
}

TEST_F(PopupTest, EverySceneLoadClosesEveryOpenPopup) {
    int hides = 0;
    // The callback is set once and stays through both hides, so the final count of 2 means one
    // hide for each of the two loads.
    popups->PopupAlert->HideCallback = [&] { ++hides; };
    for (auto mode : {engine::LoadSceneMode::Single, engine::LoadSceneMode::Additive}) {
        popups->PopupAlert->Show(PopupAlert::NOT_ENOUGH_MONEY);
        popups->PopupLoading->Show(true);
        Frames(1);
        engine::SceneManager::LoadScene("Level", mode);
        Frames(1);
        EXPECT_FALSE(popups->IsPopupShowing());
        EXPECT_FALSE(popups->PopupAlert->IsShowing());
    }
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(MainController::Find(), main) << "the popups' owner outlives the loads";
}

TEST_F(PopupTest, TheLoadingIndicatorShowsItsAdIconOnRequestAndClosesItselfTenSecondsAfterTheLastShow) {
    PopupLoading* loading = popups->PopupLoading.get();
    loading->Show(true);
    EXPECT_TRUE(loading->IconAd->activeSelf());
    Seconds(5);
    // Five seconds in, a second show takes over the wait. The popup is still open 14.9 s after the
    // first show and closes between 9.9 and 10.1 s after the second.
    loading->Show(false);
    EXPECT_FALSE(loading->IconAd->activeSelf());
    Seconds(9.9);
    EXPECT_TRUE(loading->IsShowing()) << "the second show restarted the 10 s";
    Seconds(0.2);
    EXPECT_FALSE(loading->IsShowing());

    // A hide before the time is up ends the wait; a new show counts from zero.
    loading->Show(false);
    Seconds(3);
    // Had the first wait survived this hide, it would close the popup 7 s after the new show. The
    // check at 9.5 s would then find it closed.
    loading->Hide();
    loading->Show(false);
    Seconds(9.5);
    EXPECT_TRUE(loading->IsShowing());
}

TEST_F(PopupTest, BothIntroductionsAreDueOnLevelIndexFiveUntilTheirButtonIsPressed) {
    auto& save = Data().SaveGameData;
    auto& config = Consts::GameConfig::Instance();
    popups->ShowIntroductions(4);
    EXPECT_FALSE(popups->IsPopupShowing());

    // Both popups open together rather than one after the other, so pressing one button must leave
    // the other popup alone.
    popups->ShowIntroductions(5);
    EXPECT_TRUE(popups->PopupDeleteShow->IsShowing());
    EXPECT_TRUE(popups->PopupFomationShow->IsShowing());
    Frames(1);

    ASSERT_TRUE(Tap("PopupFomationShow/MainObj/tryButton"));
    EXPECT_FALSE(popups->PopupFomationShow->IsShowing());
    EXPECT_TRUE(save.showFormat);
    EXPECT_EQ(save.formatFreeCount, 3);
    EXPECT_TRUE(popups->PopupDeleteShow->IsShowing()) << "each shows until its own button";

    ASSERT_TRUE(Tap("PopupDeleteShow/MainObj/tryButton"));
    EXPECT_FALSE(popups->PopupDeleteShow->IsShowing());
    EXPECT_TRUE(save.showDelete);

    // Each button set its own flag in the save record, and with both set the same level brings up
    // nothing.
    popups->ShowIntroductions(5);
    EXPECT_FALSE(popups->IsPopupShowing());

    // The switches and the configured levels decide.
    save.showDelete = save.showFormat = false;
    config.enableDelete = false;
    config.levelEnableAutoFormat = 8;
    // IsDue is asked directly, so no popup opens. With both flags cleared, the first stays off
    // because of its switch, and the second has moved from level index 5 to 8.
    EXPECT_FALSE(PopupDeleteShow::IsDue(save, config, 5));
    EXPECT_FALSE(PopupFomationShow::IsDue(save, config, 5));
    EXPECT_TRUE(PopupFomationShow::IsDue(save, config, 8));
}

// Titles, button words and numbers are set in the display face; sentences in the body
// face, so a long message stays easy to read.
TEST(ShellUiTest, LabelsWithoutLowerCaseLettersTakeTheDisplayFace) {
    using engine::ui::TextFace;
    // A label and the face it should get. "x2" counts as a number label although its x is lower
    // case, "Level 3" is body text because of its lower-case letters, and an empty label falls
    // back to the body face.
    struct Case {
        const char* text;
        TextFace face;
    };
    for (const Case c :
         {Case{"BOSS FIGHT", TextFace::Display}, Case{"+341", TextFace::Display}, Case{"1.3K", TextFace::Display},
          Case{"x2", TextFace::Display}, Case{"CLAIM", TextFace::Display}, Case{"Level 3", TextFace::Body},
          Case{"Tap a star to rate us", TextFace::Body}, Case{"", TextFace::Body}})
        EXPECT_EQ(ShellUi::FaceFor(c.text), c.face) << c.text;
}

}  // namespace
