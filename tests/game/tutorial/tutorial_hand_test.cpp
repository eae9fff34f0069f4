// The hand's two motions and the standalone pointing hint.
#include <cmath>

#include "engine/tween/easing.h"
#include "engine/tween/tweens.h"
#include "game/tutorial/hand_point_hint.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace kestrel::test {
namespace {

// Moves the hand by running whole frames, sixty to the second, and compares its position with
// where the motion should have brought it by then. Tap and drag act on the same hand, so starting
// one has to end the other. The last test does the same for the separate hint object, which moves
// its first child instead of itself.
class TutorialHandMotion : public TutorialFixture {
protected:
    engine::Vector3 At() { return Hand()->transform().position(); }
};

TEST_F(TutorialHandMotion, TapsTwentyUnitsDownAndBackPointThreeSecondsEachWayForever) {
    const engine::Vector3 target(400, 900, 0);
    Hand()->SuggestClickTarget(target);
    EXPECT_TRUE(Hand()->shown());
    EXPECT_EQ(Hand()->pointedAt(), target);
    EXPECT_TRUE(Hand()->wayPoints().empty());
    // The hand stands on the target at once, before any frame has run.
    EXPECT_NEAR(At().y, 900, 1e-3f);

    // Linear: a quarter of the way after a quarter of the time (0.075 s = 4.5 frames,
    // so check whole frames: 9 frames = 0.15 s is half way down).
    eng->RunFrames(9);
    EXPECT_NEAR(At().y, 890, 0.5f);
    // 18 frames are 0.3 s, the full way down: 900 - 20 = 880.
    eng->RunFrames(9);
    EXPECT_NEAR(At().y, 880, 0.5f);
    eng->RunFrames(18);
    EXPECT_NEAR(At().y, 900, 0.5f);
    // One cycle is 36 frames, 0.3 s down and 0.3 s up, so after whole cycles the hand is at the
    // top again.
    for (int cycle = 0; cycle < 5; ++cycle) eng->RunFrames(36);
    EXPECT_NEAR(At().y, 900, 0.5f) << "still tapping after five more cycles";
    // Half a cycle more must find it at the bottom. A hand that had stopped at 900 would pass the
    // check before but not this one.
    eng->RunFrames(18);
    EXPECT_NEAR(At().y, 880, 0.5f);
    EXPECT_NEAR(At().x, 400, 1e-3f);
}

TEST_F(TutorialHandMotion, DragsAlongThePathInOneAndAHalfSecondsOutSineThenStartsOver) {
    const std::vector<engine::Vector3> path{{100, 500, 0}, {100, 800, 0}, {500, 800, 0}};  // 300 + 400 long
    Hand()->ShowTutorial(path);
    EXPECT_EQ(Hand()->wayPoints(), path);
    EXPECT_EQ(Hand()->pointedAt(), path.front());
    EXPECT_NEAR(At().y, 500, 1e-3f);

    const auto expectAt = [&](float seconds) {
        // The easing applies to the distance along the whole path, not to each leg. At 0.25 s it
        // gives sin(15°) = 0.259, so 181 units and the point (100, 681). At 0.75 s it gives 0.707,
        // so 495 units, which is 195 into the second leg at (295, 800).
        const float d = engine::Easing::Evaluate(engine::Ease::OutSine, seconds / 1.5f) * 700;
        const engine::Vector3 want =
            d <= 300 ? engine::Vector3(100, 500 + d, 0) : engine::Vector3(100 + d - 300, 800, 0);
        EXPECT_NEAR(At().x, want.x, 1.0f) << seconds;
        EXPECT_NEAR(At().y, want.y, 1.0f) << seconds;
    };
    eng->RunFrames(15);
    expectAt(0.25f);
    eng->RunFrames(30);
    expectAt(0.75f);
    // 15 + 30 + 44 = 89 frames, one short of the 90 that make up 1.5 s, so the hand is still at
    // the end of the path.
    eng->RunFrames(44);
    expectAt(89.0f / 60.0f);
    // Over again from the first point.
    eng->RunFrames(16);
    expectAt(0.25f);
}

TEST_F(TutorialHandMotion, ANewMotionReplacesTheOldOneAndHideHidesTheHand) {
    Hand()->ShowTutorial({{100, 500, 0}, {500, 500, 0}});
    // 20 of the drag's 90 frames, so it is replaced while still under way.
    eng->RunFrames(20);
    Hand()->SuggestClickTarget({700, 300, 0});
    // One whole tap cycle brings y back to 300, and a drag still running would have pulled x away
    // from 700.
    eng->RunFrames(36);
    EXPECT_NEAR(At().x, 700, 1e-3f) << "the drag no longer moves it";
    EXPECT_NEAR(At().y, 300, 0.5f);
    Hand()->Hide();
    EXPECT_FALSE(Hand()->shown());
}

TEST_F(TutorialHandMotion, TheHandTakesNoPress) {
    Hand()->SuggestClickTarget({540, 960, 0});
    // The hand lies over the button it points at, so a graphic that caught raycasts would take the
    // press meant for the button.
    for (const auto* graphic : Hand()->gameObject()->GetComponentsInChildren<engine::ui::Graphic>())
        EXPECT_FALSE(graphic->raycastTarget()) << graphic->name();
}

TEST_F(TutorialHandMotion, ThePointingHintPunchesItsFirstChildDownAndBackForever) {
    engine::ui::RectTransform* root = engine::ui::RectTransform::Create("Hint", Canvas());
    engine::ui::RectTransform* picture = engine::ui::RectTransform::Create("Picture", root);
    // Placed off the origin so that the check after Show proves the picture is put back to zero.
    picture->transform().SetLocalPosition({5, 7, 0});
    auto* hint = root->gameObject()->AddComponent<Tutorial::HandPointHint>();
    root->gameObject()->SetActive(false);

    hint->Show();
    EXPECT_TRUE(root->gameObject()->activeSelf());
    EXPECT_EQ(picture->transform().localPosition(), engine::Vector3(0, 0, 0));
    float lowest = 0;
    // One frame at a time, because the lowest point falls somewhere inside the motion and a single
    // check at the end would miss it.
    for (int i = 0; i < 60; ++i) {
        eng->RunFrames(1);
        lowest = std::min(lowest, picture->transform().localPosition().y);
        EXPECT_NEAR(picture->transform().localPosition().x, 0, 1e-3f);
    }
    // The picture must sink well below 20 units but not past 30, with half a unit allowed for
    // rounding.
    EXPECT_LT(lowest, -20.0f);
    EXPECT_GE(lowest, -30.5f);
    EXPECT_TRUE(engine::Tweens::IsTweening(&picture->transform())) << "it repeats";
    hint->Hide();
    EXPECT_FALSE(root->gameObject()->activeSelf());
}

}  // namespace
}  // namespace kestrel::test
