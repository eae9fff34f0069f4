// The boss popup: when a level offers it, dismissing it for good, and the hint pages.
#include "game/rewards/popup_boss.h"
#include "game/rewards/popup_hint.h"
#include "tests/game/rewards/popups_fixture.h"

namespace kestrel::test {
namespace {

using Controllers::PopupBoss;

// Tests the boss offer at two depths: first the rule in IsDue alone, with settings and records set
// by hand, then the whole path, where Open loads the level scene and the popup is found showing or
// not. The setting and the level index go in before Open, since the offer has already been decided
// when it returns. The last test needs no level and pages through the hint popup under the main
// controller.
class BossPopupTest : public PopupsTest {
protected:
    PopupBoss* Popup() { return Popups().PopupBoss.get(); }
};

TEST_F(BossPopupTest, IsDueOnBossLevelsOnlyWhileBossFightsAreOnAndNotDismissed) {
    StartMainController();
    struct Case {
        bool enableBoss;
        int levelIndex;
        // Level numbers, one above the index: {10} silences index 9, while {20} leaves it due.
        std::vector<int> closed;
        bool due;
    };
    // The boss table holds level numbers 10, 20, 30 ...
    const Case cases[] = {
        {true, 9, {}, true},   {true, 19, {}, true},   {false, 9, {}, false}, {true, 8, {}, false},
        {true, 10, {}, false}, {true, 9, {10}, false}, {true, 9, {20}, true},
    };
    for (const Case& c : cases) {
        Config().enableBoss = c.enableBoss;
        Records().SaveGameData.bossPopupClosed = c.closed;
        EXPECT_EQ(PopupBoss::IsDue(c.levelIndex), c.due) << c.enableBoss << " " << c.levelIndex;
    }
}

TEST_F(BossPopupTest, DismissingAtLevelIndexNineStoresTenAndTheLevelStopsOfferingIt) {
    Config().enableBoss = true;
    SetLevel(9);
    Open();
    ASSERT_TRUE(Popup()->IsShowing()) << "the battle controller offers the boss of this level";
    Tap("PopupBoss/MainObj/BtnClose");
    EXPECT_FALSE(Popup()->IsShowing());
    EXPECT_EQ(Records().SaveGameData.bossPopupClosed, std::vector<int>{10});

    // The same level again: no offer.
    engine::SceneManager::LoadScene(Scenes::LEVEL_BASE_SCENE);
    // Lets the load take effect first; the wait below could otherwise be met by the old level's
    // controller, which is already ready.
    Frames(1);
    ASSERT_TRUE(RunUntil([this] { return Game() && Game()->isReady(); }, 600));
    // Gives an unwanted offer time to appear before its absence is checked.
    Frames(5);
    EXPECT_FALSE(Popup()->IsShowing());
    EXPECT_EQ(Records().SaveGameData.bossPopupClosed, std::vector<int>{10});
}

TEST_F(BossPopupTest, NoBossOfferOnANormalLevel) {
    Config().enableBoss = true;
    SetLevel(8);
    Open();
    EXPECT_FALSE(Popup()->IsShowing());
}

TEST_F(BossPopupTest, NoBossOfferWithBossFightsOff) {
    Config().enableBoss = false;
    // A boss level, so only the switch can hold the offer back.
    SetLevel(9);
    Open();
    EXPECT_FALSE(Popup()->IsShowing());
}

TEST_F(BossPopupTest, HintPagesShowOnlyTheButtonsThatLeadSomewhere) {
    StartMainController();
    Controllers::PopupHint* hint = Popups().PopupHint.get();
    ASSERT_NE(hint, nullptr);
    hint->Show();
    Frames(2);
    // Pages 0 to 2: the taps below go 0, 1, 2, 1, 0 and so meet both ends and the middle.
    ASSERT_EQ(hint->scrollSnap->pageCount(), 3);
    EXPECT_FALSE(Shown("BtnPrevious"));
    EXPECT_TRUE(Shown("BtnNext"));
    Tap("BtnNext");
    EXPECT_EQ(hint->scrollSnap->currentPage(), 1);
    EXPECT_TRUE(Shown("BtnPrevious"));
    EXPECT_TRUE(Shown("BtnNext"));
    Tap("BtnNext");
    EXPECT_TRUE(Shown("BtnPrevious"));
    EXPECT_FALSE(Shown("BtnNext"));
    Tap("BtnPrevious");
    Tap("BtnPrevious");
    EXPECT_EQ(hint->scrollSnap->currentPage(), 0);
    EXPECT_FALSE(Shown("BtnPrevious"));
    EXPECT_TRUE(Shown("BtnNext"));
}

}  // namespace
}  // namespace kestrel::test
