// The free-unit popup: when it opens, the choice, the claim into the first empty cell,
// and a claim that finds the grid full.
#include "game/data/tables/gem_manager.h"
#include "game/rewards/popup_free_unit.h"
#include "game/shell/popup_alert.h"
#include "tests/game/rewards/popups_fixture.h"

namespace kestrel::test {
namespace {

using Controllers::PopupFreeUnit;

// Follows the free-unit popup from Show through the choice of a race to the claim, and covers the
// cases in which it must stay closed. OpenLevel writes the level, the finished tutorials and the
// grid into the records before the scene opens, so the battle starts from them. A claim is then
// checked on the field, in the saved grid and in the counters. A refused one must leave the record
// of the last free unit untouched.
class FreeUnitTest : public PopupsTest {
protected:
    PopupFreeUnit* Popup() { return Popups().PopupFreeUnit.get(); }
    GameController* OpenLevel(int levelIndex = 3) {
        SetLevel(levelIndex);
        // The tutorials of the first levels hide Fight until their steps are done.
        Records().SaveGameData.tutorialComplete = {0, 1, 2, 3};
        // A grid filled beforehand is kept, which the full-grid test needs; otherwise units stand
        // on cells 0 and 2, leaving cell 1 as a gap between them.
        if (SavedGrid().empty()) SavedGrid() = {{0, Melee(0)}, {2, Ranger(0)}};
        return Open();
    }
    bool FrameShown(const char* name) { return Shown(std::string("PopupFreeUnit/MainObj/") + name); }
};

TEST_F(FreeUnitTest, OpensWithTheClaimDisabledUntilARaceIsChosen) {
    OpenLevel();
    Popup()->Show();
    ASSERT_TRUE(Popup()->IsShowing());
    Frames(1);
    // The field already holds a race before any tap, so it can't tell whether the player has
    // chosen; the frames and the claim button do.
    EXPECT_EQ(Popup()->_selected, Race::Melee) << "Melee is the choice in memory";
    EXPECT_FALSE(Interactable("claimButton"));
    EXPECT_FALSE(Popup()->meleeSelectedFrame->activeSelf());
    EXPECT_FALSE(Popup()->rangerSelectedFrame->activeSelf());
    EXPECT_EQ(CountLogged("free_unit_show"), 1);

    Tap("rangerUnit");
    EXPECT_TRUE(Popup()->rangerSelectedFrame->activeSelf());
    EXPECT_FALSE(Popup()->meleeSelectedFrame->activeSelf());
    EXPECT_TRUE(Interactable("claimButton"));
    EXPECT_EQ(LastParam("free_unit_click", "unit_name"), "ranger");
    EXPECT_EQ(LastParam("free_unit_click", "cost"), "ads");

    Tap("meleeUnit");
    EXPECT_TRUE(Popup()->meleeSelectedFrame->activeSelf());
    EXPECT_FALSE(Popup()->rangerSelectedFrame->activeSelf());
    EXPECT_EQ(Popup()->_selected, Race::Melee);
    EXPECT_EQ(LastParam("free_unit_click", "unit_name"), "melee");

    // Opening it again forgets the earlier choice.
    Popup()->Hide();
    Popup()->Show();
    Frames(1);
    EXPECT_FALSE(Interactable("claimButton"));
    EXPECT_FALSE(Popup()->meleeSelectedFrame->activeSelf());
}

TEST_F(FreeUnitTest, TheClaimedUnitTakesTheFirstEmptyCellAndCountsAsObtained) {
    OpenLevel(5);
    const int humans = Records().SaveGameData.humanOwned;
    // Taken after the level has opened and before the claim, so that any difference later comes
    // from the claim alone.
    const auto priceBefore = Puzzle::Data::GemManager::Instance().GetPriceOfUnit(Race::Ranger);
    const int64_t gems = Records().UserData.Gem();
    Popup()->Show();
    Frames(1);
    Tap("rangerUnit");
    Tap("claimButton");
    EXPECT_FALSE(Popup()->IsShowing());
    ASSERT_NE(OnCell(1), nullptr) << "cell 0 is taken, cell 1 is the first empty one";
    EXPECT_EQ(OnCell(1)->race, Race::Ranger);
    EXPECT_EQ(OnCell(1)->level, 0);
    EXPECT_EQ(SavedGrid().at(1).race, Race::Ranger);
    // The level index is stored as it was set, 5, not the level number 6.
    EXPECT_EQ(Records().SaveGameData.lastFreeUnitLevel, 5);
    EXPECT_EQ(Records().SaveGameData.humanOwned, humans + 1);
    EXPECT_NE(Puzzle::Data::GemManager::Instance().GetPriceOfUnit(Race::Ranger), priceBefore)
        << "the free unit raises the price like a purchase";
    EXPECT_EQ(Records().UserData.Gem(), gems) << "and costs nothing";
    // The claim logs the same event as the choice but writes the race with a capital, so this
    // value shows that the last call came from the claim and not from the tap on the unit.
    EXPECT_EQ(LastParam("free_unit_click", "unit_name"), "Ranger");
    EXPECT_FALSE(Popups().PopupAlert->IsShowing());
}

TEST_F(FreeUnitTest, AClaimThatFindsTheGridFullShowsTheAlertAndRecordsNothing) {
    GameController* game = OpenLevel(5);
    Popup()->Show();
    Frames(1);
    Tap("meleeUnit");
    // The grid fills while the popup is open.
    while (game->TryBuyUnit(0, Race::Ranger)) {
    }
    // The loop above ends at the first purchase that is refused, so the claim button, enabled
    // while there was still room, is now pressed with no cell left.
    Tap("claimButton");
    EXPECT_FALSE(Popup()->IsShowing());
    ASSERT_TRUE(Popups().PopupAlert->IsShowing());
    EXPECT_EQ(Popups().PopupAlert->DescText->text(), "Can't receive free unit");
    // A successful claim would have stored 5 here, as in the test before.
    EXPECT_EQ(Records().SaveGameData.lastFreeUnitLevel, 0) << "the popup can be offered again at this level";
}

TEST_F(FreeUnitTest, DoesNotOpenWithAFullGrid) {
    // This must come before OpenLevel, which would otherwise seed its own two units and leave
    // room.
    FillGrid();
    OpenLevel();
    Popup()->Show();
    EXPECT_FALSE(Popup()->IsShowing());
    // The event is counted although the popup stays closed, so Show logs it before the full grid
    // turns it away.
    EXPECT_EQ(CountLogged("free_unit_show"), 1);
}

TEST_F(FreeUnitTest, DoesNotOpenDuringABattle) {
    OpenLevel();
    Tap("fightButton");
    ASSERT_TRUE(Game()->IsPlaying());
    Popup()->Show();
    EXPECT_FALSE(Popup()->IsShowing());
    // The logged line shows that Show got as far as asking the controller about a running battle.
    EXPECT_TRUE(log->Contains("=== Game Controller Is Playing? True"));
}

TEST_F(FreeUnitTest, DoesNotOpenWithoutABattleController) {
    // Only the main controller is started and no level scene is opened, so Show finds no battle
    // controller to ask and has to cope with that.
    StartMainController();
    Popup()->Show();
    EXPECT_FALSE(Popup()->IsShowing());
}

}  // namespace
}  // namespace kestrel::test
