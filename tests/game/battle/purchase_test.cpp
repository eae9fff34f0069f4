// Buying units for gems: the first empty cell, the rising price, the wallet, the alert
// messages, and which purchase buttons show.
#include "game/data/tables/gem_manager.h"
#include "game/shell/popup_alert.h"
#include "game/shell/popup_controller.h"
#include "tests/game/battle/level_scene_fixture.h"

namespace kestrel::test {
namespace {

// Shared set-up for the purchase tests: the price table is replaced before a test opens a scene,
// so the expected prices follow from the rows below and the owned counters in the records.
class PurchaseTest : public LevelSceneTest {
protected:
    // Level index 2 (level 3): Cost 106, 2 more per unit owned; beastOwned starts at 1.
    // A price table of its own, so the shipped balance can change under it.
    static constexpr int kLevel = 2;
    // The base constructor has already booted the engine here, and no scene is open yet. The rows
    // on either side of level 3 expose a level that is off by one: with one unit owned they would
    // give 105 or 111 instead of 108.
    PurchaseTest() {
        Config().customGemConfig =
            R"({"Cost": [{"Lv": 2, "Cost": 103, "IncPerUnit": 2}, {"Lv": 3, "Cost": 106, "IncPerUnit": 2},
                         {"Lv": 4, "Cost": 109, "IncPerUnit": 2}]})";
    }

    // An empty result covers a missing controller or popup as well as a hidden alert, so expecting
    // "" only means something after StartMainController().
    std::string AlertText() {
        Controllers::MainController* main = Controllers::MainController::Instance();
        Controllers::PopupAlert* alert = main && main->Popup ? main->Popup->PopupAlert.get() : nullptr;
        if (!alert || !alert->IsShowing() || !alert->DescText) return {};
        return alert->DescText->text();
    }
};

// Cells 0, 1 and 3 are taken, so the two purchases must land on 2 and then 4.
TEST_F(PurchaseTest, WithoutAMainControllerTheGemButtonsPlaceFreeUnitsOnTheFirstEmptyCellAndRaiseThePrice) {
    SetLevel(kLevel);
    SavedGrid() = {{0, Melee(0)}, {1, Ranger(0)}, {3, Melee(1)}};
    Open();
    EXPECT_TRUE(Shown("buyBeastGemButton"));
    EXPECT_TRUE(Shown("buyHumanGemButton"));
    EXPECT_FALSE(Shown("buyMeleeAd"));
    // 106 + 2 * 1 = 108 for beasts, and 106 + 2 * 0 = 106 for humans. The price follows the owned
    // counter and not the grid, where two Melee stand.
    EXPECT_EQ(TextOf("buyBeastPriceText"), "108");
    EXPECT_EQ(TextOf("buyHumanPriceText"), "106");

    Tap("buyBeastGemButton");
    ASSERT_NE(OnCell(2), nullptr);
    EXPECT_EQ(OnCell(2)->race, Race::Melee);
    EXPECT_EQ(OnCell(2)->level, 0);
    EXPECT_EQ(SavedGrid().at(2), Melee(0));
    EXPECT_EQ(Records().SaveGameData.beastOwned, 2);
    EXPECT_EQ(TextOf("buyBeastPriceText"), "110");
    // Each race has its own counter, so buying a beast leaves the human price alone.
    EXPECT_EQ(TextOf("buyHumanPriceText"), "106");

    Tap("buyHumanGemButton");
    ASSERT_NE(OnCell(4), nullptr);  // cell 3 is taken
    EXPECT_EQ(OnCell(4)->race, Race::Ranger);
    EXPECT_EQ(SavedGrid().at(4), Ranger(0));
    EXPECT_EQ(Records().SaveGameData.humanOwned, 1);
    EXPECT_EQ(TextOf("buyHumanPriceText"), "108");
    EXPECT_EQ(Records().UserData.Gem(), 0);  // free
    EXPECT_EQ(SavedGrid().size(), 5u);
}

TEST_F(PurchaseTest, AGemPurchaseSpendsThePriceShownAndShortGemsRaiseTheAlertWithoutSpending) {
    StartMainController();
    SetLevel(kLevel);
    Records().UserData.SetGem(500);
    SavedGrid() = {{0, Melee(0)}};
    Open();
    EXPECT_TRUE(log->Contains("Is Has Main Controller: True"));
    ASSERT_EQ(TextOf("buyBeastPriceText"), "108");

    Tap("buyBeastGemButton");
    // 500 - 108 = 392: the charge is the price shown before the tap, not the 110 that applies
    // afterwards.
    EXPECT_EQ(Records().UserData.Gem(), 392);
    ASSERT_NE(OnCell(1), nullptr);
    EXPECT_EQ(Records().SaveGameData.beastOwned, 2);
    EXPECT_EQ(AlertText(), "");

    // The wallet shrinks behind the button's back (the button still shows).
    Records().UserData.SetGem(50);
    // The second beast costs 110, more than the 50 gems left, so wallet, grid and counter must all
    // stay as they were.
    Tap("buyBeastGemButton");
    EXPECT_EQ(AlertText(), Controllers::PopupAlert::NOT_ENOUGH_MONEY);
    EXPECT_EQ(Records().UserData.Gem(), 50);
    EXPECT_EQ(OnCell(2), nullptr);
    EXPECT_EQ(Records().SaveGameData.beastOwned, 2);
}

TEST_F(PurchaseTest, AFullGridHidesEveryPurchaseButtonAndAPurchaseThenSaysSoAndSpendsNothing) {
    StartMainController();
    SetLevel(kLevel);
    Records().UserData.SetGem(10000);
    // Fills cells 0 to 13 with alternating races and leaves only cell 14 free. With 10000 gems, a
    // lack of money cannot be what hides the buttons later.
    for (int i = 0; i < 14; ++i) SavedGrid()[i] = i % 2 ? Ranger(0) : Melee(0);
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Shown("meleeOffer"));

    Tap("buyHumanGemButton");  // the last cell
    ASSERT_NE(OnCell(14), nullptr);
    EXPECT_TRUE(game->field->IsFull());
    for (const char* name :
         {"buyBeastGemButton", "buyHumanGemButton", "buyMeleeAd", "buyRangerAd", "meleeOffer", "rangerOffer"})
        EXPECT_FALSE(Shown(name)) << name;
    // Read after the last successful purchase, so the comparison below covers only the refused
    // one.
    const int64_t gems = Records().UserData.Gem();

    // Called directly because the button is hidden by now; the purchase itself has to refuse a
    // full grid.
    game->BuyBeastByGem();
    EXPECT_EQ(AlertText(), Controllers::PopupAlert::NO_MORE_SPACE_LEFT);
    EXPECT_EQ(Records().UserData.Gem(), gems);
    EXPECT_FALSE(game->TryBuyUnit(0, Race::Ranger));
    EXPECT_EQ(SavedGrid().size(), 15u);
}

// One row of the table below. The expected flags hold for both races, and name becomes the test's
// suffix, so it must be unique and use only letters, digits and underscores.
struct ButtonCase {
    const char* name;
    bool mainController;
    int levelIndex;
    int64_t gems;
    bool gemShown;
    bool videoShown;
};

class PurchaseButtonTest : public PurchaseTest, public ::testing::WithParamInterface<ButtonCase> {};

// The controller is started and the wallet filled before Open(), so the scene comes up with both
// in place. A single saved unit leaves 14 cells free, which rules out a full grid as the reason
// for a hidden button.
TEST_P(PurchaseButtonTest, ShowTheGemOrTheVideoButtonByWhatTheWalletAffords) {
    const ButtonCase& c = GetParam();
    if (c.mainController) StartMainController();
    SetLevel(c.levelIndex);
    Records().UserData.SetGem(c.gems);
    SavedGrid() = {{0, Melee(0)}};
    Open();
    EXPECT_EQ(Shown("buyBeastGemButton"), c.gemShown);
    EXPECT_EQ(Shown("buyHumanGemButton"), c.gemShown);
    EXPECT_EQ(Shown("buyMeleeAd"), c.videoShown);
    EXPECT_EQ(Shown("buyRangerAd"), c.videoShown);
}

// At level index 2 the prices are 108 and 106, so 0 gems buys neither race and 1000 buys either;
// that is why one flag can serve both buttons.
INSTANTIATE_TEST_SUITE_P(
    Wallets, PurchaseButtonTest,
    ::testing::Values(
        // Tutorial levels only ever hide a gem button; the video buttons keep their (hidden) scene state.
        ButtonCase{"tutorial_short", true, 0, 0, false, false}, ButtonCase{"tutorial_rich", true, 1, 1000, true, false},
        ButtonCase{"later_short", true, 2, 0, false, true}, ButtonCase{"later_rich", true, 2, 1000, true, false},
        // Without a main controller units are free: the gem buttons always show.
        ButtonCase{"alone_tutorial", false, 0, 0, true, false}, ButtonCase{"alone_later", false, 2, 0, true, false}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::test
