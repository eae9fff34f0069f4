// A new player from the first start through the tutorials of the first levels, doing
// only what the hand shows: a tap where it taps, a drag along the path it draws (and,
// where no hand shows, Fight or the skip button). At the end the HUD shows its
// settings and collection buttons.
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/battlefield/field_script_drag.h"
#include "game/battlefield/place_box.h"
#include "game/tutorial/tutorial_hand.h"
#include "game/rewards/popup_unlock_unit.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

class FirstRun : public LevelFlowFixture {
protected:
    // The hand that shows, in the level scene or on a popup.
    static Tutorial::TutorialHand* ShownHand() {
        for (Tutorial::TutorialHand* hand : engine::FindObjectsOfType<Tutorial::TutorialHand>(true))
            if (hand->shown()) return hand;
        return nullptr;
    }
    // Steps until a hand shows over a settled screen (no loading cover).
    Tutorial::TutorialHand* WaitForHand(int maxFrames = 60 * 10) {
        RunUntil([] { return ShownHand() && !Visible("FakeLoading"); }, maxFrames);
        return ShownHand();
    }
    // The grid cell whose screen point is nearest `p`.
    static int CellAt(const engine::Vector3& p) {
        Puzzle::Field* field = Game() ? Game()->field.get() : nullptr;
        const engine::Camera* camera = engine::Camera::main();
        int best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        for (int i = 0; field && camera && i < static_cast<int>(field->placeableBoxes.size()); ++i) {
            engine::Vector3 s = camera->WorldToScreenPoint(field->GetPlaceableBox(i)->transform().position());
            s.z = 0;
            if (const float d = glm::length(s - p); d < bestDistance) bestDistance = d, best = i;
        }
        return best;
    }
    // Does what the shown hand asks: taps where it taps, or drags along its path.
    void FollowTheHand() {
        Tutorial::TutorialHand* hand = WaitForHand();
        ASSERT_NE(hand, nullptr) << "no hand shows the way on level " << Level();
        if (hand->wayPoints().size() >= 2) {
            const int from = CellAt(hand->wayPoints().front());
            const int to = CellAt(hand->wayPoints().back());
            ASSERT_EQ(Puzzle::ScriptDrag(from, to), "") << from << " -> " << to;
        } else {
            const engine::Vector2 at(hand->pointedAt());
            eng().input().ReportPointer(true, at);
            Frames(1);
            eng().input().ReportPointer(false, at);
            Frames(1);
        }
    }
    // Follows the hand until the battle starts (or the hand stops showing for 10 s).
    void FollowUntilTheBattle() {
        for (int guard = 0; guard < 10 && Game() && !Game()->IsPlaying(); ++guard) {
            if (!WaitForHand()) break;
            // The unlock card of a first-time merge opens before the hand moves on to
            // Fight; the player closes it first.
            if (auto* card = Popups() ? Popups()->PopupUnlockUnit.get() : nullptr;
                card && card->gameObject()->activeSelf()) {
                card->Hide();
                Frames(30);
            }
            FollowTheHand();
            Frames(2);
        }
    }
    bool WinTheBattle() {
        if (!RunUntil([] { return Game() && Game()->isSettled(); }, 60 * 120)) return false;
        return WaitForPopup(Victory());
    }
    // A later victory: no hand; the skip button fades in and collects.
    bool CollectAndGoOn() {
        const engine::Ref<Puzzle::GameController> old(Game());
        if (!RunUntil([] { return Visible("skipButton") && TextOf("skipButton") != ""; }, 60 * 4)) return false;
        Seconds(2.6);
        if (!Tap("skipButton")) return false;
        return WaitForLevelSceneAfter(old);
    }

    engine::LogCapture log;
};

TEST_F(FirstRun, TheHandLeadsANewPlayerThroughTheTutorialsAndTheHudButtonsAppearAfterwards) {
    ASSERT_TRUE(BootToArranging());
    ASSERT_EQ(Level(), 0);
    ASSERT_EQ(Data().SaveGameData.Units.size(), 2u);

    // Level 1: the hand taps Fight.
    FollowUntilTheBattle();
    ASSERT_TRUE(Game()->IsPlaying());
    ASSERT_TRUE(WinTheBattle()) << "the first battle is won";
    EXPECT_FALSE(Visible("BtnSetting"));

    // The first victory: the marker comes to the centre and stops, the hand shows the
    // more-gems button, the free x5 is paid and the next level loads.
    const int64_t before = Gems();
    const int64_t reward = Victory()->GemEarn;
    const engine::Ref<Puzzle::GameController> first(Game());
    FollowTheHand();
    EXPECT_TRUE(log.Contains("tutorial_2_step_1"));
    EXPECT_TRUE(log.Contains("tutorial_2_step_2"));
    EXPECT_EQ(Victory()->Multiply, 5);
    ASSERT_TRUE(WaitForLevelSceneAfter(first));
    EXPECT_EQ(Gems(), before + 5 * reward);
    EXPECT_EQ(Level(), 1);

    // Level 2: buy a Melee, drag it to the front row, Fight.
    FollowUntilTheBattle();
    EXPECT_TRUE(log.Contains("tutorial_1_step_1"));
    EXPECT_TRUE(log.Contains("tutorial_1_step_2"));
    EXPECT_TRUE(log.Contains("tutorial_1_step_3"));
    EXPECT_EQ(Data().SaveGameData.Units.size(), 3u);
    EXPECT_EQ(Data().SaveGameData.Units.count(10), 1u) << "the new Melee went to the front row";
    ASSERT_TRUE(WinTheBattle()) << "the second battle is won";
    ASSERT_TRUE(CollectAndGoOn());
    EXPECT_EQ(Level(), 2);

    // Level 3 has no tutorial: no hand, the player fights.
    Seconds(1);
    EXPECT_EQ(ShownHand(), nullptr);
    EXPECT_FALSE(Visible("BtnSetting"));
    ASSERT_TRUE(FightToTheEnd());
    ASSERT_TRUE(WaitForPopup(Victory())) << "the third battle is won";
    ASSERT_TRUE(CollectAndGoOn());
    EXPECT_EQ(Level(), 3);

    // Level 4: merge the two level-0 Melee units, then Fight.
    FollowUntilTheBattle();
    EXPECT_TRUE(log.Contains("tutorial_3_step_2"));
    EXPECT_TRUE(log.Contains("tutorial_3_step_3"));
    // The back-row Melee was dropped on the front one.
    EXPECT_EQ(Data().SaveGameData.Units.count(2), 0u);
    ASSERT_EQ(Data().SaveGameData.Units.count(10), 1u);
    EXPECT_EQ(Data().SaveGameData.Units.at(10).level, 1);
    ASSERT_TRUE(WinTheBattle()) << "the fourth battle is won";
    EXPECT_EQ(Data().SaveGameData.tutorialComplete, (std::vector<int>{0, 2, 1, 3}));
    ASSERT_TRUE(CollectAndGoOn());

    // Level 5: every tutorial has run; the settings and collection buttons pop in.
    EXPECT_EQ(Level(), 4);
    Seconds(1);
    EXPECT_EQ(ShownHand(), nullptr);
    EXPECT_TRUE(Visible("BtnSetting"));
    EXPECT_TRUE(Visible("BtnCollection"));

    // They stay after a restart, and no tutorial comes back.
    eng().SendApplicationQuit();
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(Level(), 4);
    Seconds(1);
    EXPECT_EQ(ShownHand(), nullptr);
    EXPECT_TRUE(Visible("BtnSetting"));
    EXPECT_TRUE(Visible("BtnCollection"));
}

}  // namespace
}  // namespace kestrel::test
