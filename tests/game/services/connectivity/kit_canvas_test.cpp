// The kit's canvas under ZeoCommon: the loading veil and the no-video toast.
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/game/services/connectivity/connectivity_fixture.h"

namespace connectivity_test {
namespace {

// Tests the two pieces of UI on the canvas that ZeoCommon owns. The veil is shown with a time-out
// and hides itself by real time; the toast plays a timed sequence and then switches its own object
// off. Calling either again while it is showing restarts it, and the earlier run must not end the
// new one. The tests run frames to points just before or after each expected change.
class KitCanvasTest : public ConnectivityFixture {
protected:
    KitCanvasTest() : canvas(ZeoCommon::UI()) {}
    ZeoCanvas& canvas;
};

TEST_F(KitCanvasTest, TheCanvasIsACopyUnderThePersistentCommonObject) {
    ZeoCommon& common = ZeoCommon::Instance();
    EXPECT_EQ(common.gameObject()->name(), "ZeoCommon");
    ASSERT_TRUE(canvas.PopupLoading);
    ASSERT_TRUE(canvas.goToastNoVideo);
    EXPECT_EQ(canvas.transform().parent(), &common.transform());
    EXPECT_EQ(canvas.PopupLoading->transform().parent(), &canvas.transform()) << "references point into the copy";
    EXPECT_EQ(canvas.goToastNoVideo->transform().parent(), &canvas.transform());
    EXPECT_FALSE(canvas.PopupLoading->isShowing());

    engine::SceneManager::Register("Elsewhere", [] { engine::GameObject::Create("Thing"); });
    // The new scene creates only "Thing", so finding the same common object and canvas afterwards
    // shows that they survived the change of scene.
    engine::SceneManager::LoadScene("Elsewhere");
    RunFrames(2);
    EXPECT_EQ(&ZeoCommon::Instance(), &common);
    EXPECT_EQ(&ZeoCommon::UI(), &canvas);
}

TEST_F(KitCanvasTest, TheVeilHidesItselfAfterItsTimeOutOfRealTime) {
    ZeoPopupLoading& veil = *canvas.PopupLoading;
    engine::Time::SetTimeScale(0);  // a paused game does not hold the veil up
    // The first argument decides whether IconAds is shown, the second is the time-out in seconds.
    veil.ShowLoading(true, 2);
    EXPECT_TRUE(veil.isShowing());
    EXPECT_TRUE(veil.IconAds->activeSelf());
    RunFrames(Seconds(1.9f));
    EXPECT_TRUE(veil.isShowing());
    // 1.9 s and 2.1 s lie on either side of the 2 s time-out.
    RunFrames(Seconds(0.2f));
    EXPECT_FALSE(veil.isShowing());

    veil.ShowLoading(false, 5);
    EXPECT_TRUE(veil.isShowing());
    EXPECT_FALSE(veil.IconAds->activeSelf());
    veil.HideLoading();
    EXPECT_FALSE(veil.isShowing());
}

TEST_F(KitCanvasTest, ShowingAgainRestartsTheTimeOut) {
    ZeoPopupLoading& veil = *canvas.PopupLoading;
    veil.ShowLoading(true, 1);
    RunFrames(Seconds(0.8f));
    veil.ShowLoading(true, 1);
    // 1.6 s have passed since the first call, beyond its 1 s time-out, but only 0.8 s since the
    // second. Another 0.3 s brings that to 1.1 s and the veil goes.
    RunFrames(Seconds(0.8f));
    EXPECT_TRUE(veil.isShowing());
    RunFrames(Seconds(0.3f));
    EXPECT_FALSE(veil.isShowing());
}

TEST_F(KitCanvasTest, TheToastFadesInHoldsDriftsUpAndGoes) {
    ToastNoVideo& toast = *canvas.goToastNoVideo;
    engine::ui::Image& panel = *toast.background;
    engine::ui::Text& label = *toast.text;
    // The object must be switched on for each showing, since the toast switches it off when it
    // ends.
    toast.gameObject()->SetActive(true);
    toast.StartShow("Video is not ready yet");
    EXPECT_EQ(label.text(), "Video is not ready yet");
    EXPECT_FLOAT_EQ(panel.alpha(), 0);
    EXPECT_FLOAT_EQ(label.alpha(), 0);
    EXPECT_FLOAT_EQ(panel.transform().localPosition().y, 200);

    RunFrames(Seconds(0.25f));
    // Half of a 0.5 s fade: the panel is on its way to 0.8, so it stands at 0.4, while the label
    // goes to 1.
    EXPECT_NEAR(panel.alpha(), 0.4f, 0.05f) << "linear fade";
    RunFrames(Seconds(0.3f));
    EXPECT_NEAR(panel.alpha(), 0.8f, 1e-3f);
    EXPECT_NEAR(label.alpha(), 1.0f, 1e-3f);
    RunFrames(Seconds(0.9f));
    // At 1.45 s the hold, which runs from 0.5 s to 1.5 s, is not yet over, so the panel hasn't
    // moved.
    EXPECT_NEAR(panel.transform().localPosition().y, 200, 1e-3f) << "held for a second";

    // This reaches 2.3 s, about halfway through the drift from 1.5 s to 3 s. The height goes from
    // 200 to 600 while the label fades from 1 to 0, hence about 400 and 0.5 with wide tolerances.
    RunFrames(Seconds(0.75f + 0.1f));
    EXPECT_NEAR(panel.transform().localPosition().y, 400, 25);
    EXPECT_NEAR(label.alpha(), 0.5f, 0.06f);
    EXPECT_TRUE(toast.gameObject()->activeSelf());

    RunFrames(Seconds(0.9f));
    EXPECT_FALSE(toast.gameObject()->activeSelf());
    EXPECT_NEAR(panel.transform().localPosition().y, 600, 1e-3f);
    EXPECT_NEAR(panel.alpha(), 0, 1e-3f);
}

TEST_F(KitCanvasTest, ANewToastStopsTheRunningOne) {
    ToastNoVideo& toast = *canvas.goToastNoVideo;
    toast.gameObject()->SetActive(true);
    toast.StartShow("first");
    // At 2.2 s the first toast is drifting, so the panel has left 200 and the new start has to put
    // it back.
    RunFrames(Seconds(2.2f));
    toast.StartShow("second");
    EXPECT_EQ(toast.text->text(), "second");
    EXPECT_FLOAT_EQ(toast.background->transform().localPosition().y, 200);
    // The first toast would have ended 0.8 s after the second began, so running 1 s passes that
    // moment. The second is still holding then, and any drift left over from the first would show
    // in the height.
    RunFrames(Seconds(1.0f));
    EXPECT_TRUE(toast.gameObject()->activeSelf()) << "the first toast's end does not hide the second";
    EXPECT_NEAR(toast.background->transform().localPosition().y, 200, 1e-3f);
}

}  // namespace
}  // namespace connectivity_test
