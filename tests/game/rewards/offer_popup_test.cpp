// The offer popup: opening it from the stand, counting videos, granting the unit, and
// what happens when the grid is full or the popup is dismissed.
#include "game/common/my_func.h"
#include "game/rewards/offer_object.h"
#include "game/rewards/popup_offer.h"
#include "game/shell/popup_alert.h"
#include "tests/game/rewards/popups_fixture.h"

namespace kestrel::test {
namespace {

using Controllers::PopupOffer;

// Most tests follow one path: OpenLevel() builds the scene, TapMeleeStand() opens the popup, and
// each tap on adsButton stands for one video. The count is kept by the offer manager under the
// offer's key and not by the popup, so it survives closing and reopening. Tests that need other
// settings or another grid write them before the level opens.
class OfferPopupTest : public PopupsTest {
protected:
    // Level index 10 (offers on) with one Melee in cell 0 and room elsewhere.
    GameController* OpenLevel() {
        SetLevel(10);
        // Fills the grid only when it is empty, so a test that called FillGrid() first keeps its
        // own units.
        if (SavedGrid().empty()) SavedGrid() = {{0, Melee(0)}};
        return Open();
    }
    PopupOffer* Popup() { return Popups().PopupOffer.get(); }
    Puzzle::UnitOffer* MeleeStand() {
        auto* object = Level()->meleeOffer->GetComponentInChildren<Puzzle::OfferObject>(true);
        return object ? object->GetOffer() : nullptr;
    }
    // Presses the Melee stand beside the grid.
    void TapMeleeStand() {
        // A failed ASSERT leaves only this helper, not the calling test, which is why callers
        // check IsShowing() themselves where it matters.
        ASSERT_NE(MeleeStand(), nullptr);
        Tap("meleeOffer/" + MeleeStand()->parent->gameObject()->name() + "/Offer");
    }
    int Count(const Puzzle::UnitOffer& offer) { return Offers()->GetOfferAdsCount(offer.offerKey); }
    int OwnedMelee() { return Records().SaveGameData.beastOwned; }
};

TEST_F(OfferPopupTest, PressingTheStandOpensTheOfferWithTheUnitAndItsCount) {
    GameController* game = OpenLevel();
    ASSERT_NE(game, nullptr);
    TapMeleeStand();
    ASSERT_TRUE(Popup()->IsShowing());
    Frames(1);
    const Puzzle::UnitOffer& offer = *MeleeStand();
    // The expected texts are looked up by the level on offer, which depends on the enemies and the
    // saved units.
    const Unit* unit = Puzzle::UnitManager::Instance()->GetUnit(offer.level, Race::Melee);
    const auto* stat = Puzzle::UnitManager::Instance()->GetUnitStat(offer.level, Race::Melee);
    ASSERT_TRUE(unit && stat);
    EXPECT_EQ(TextOf("PopupOffer/MainObj/unitName"), unit->unitName);
    EXPECT_EQ(TextOf("PopupOffer/MainObj/unitDamage"), Puzzle::MyFunc::FormatMoney(stat->damage));
    EXPECT_EQ(TextOf("PopupOffer/MainObj/unitHealth"), Puzzle::MyFunc::FormatMoney(stat->health));
    EXPECT_EQ(TextOf("adsCountText"), "ADS(0/10)");
    EXPECT_TRUE(Shown("adsButton"));
    EXPECT_TRUE(log->Contains("Click on offer Offer"));
    EXPECT_EQ(CountLogged("offer_unit_show"), 1);
}

TEST_F(OfferPopupTest, TappingAStandWhileAnotherPopupIsOpenDoesNothing) {
    OpenLevel();
    Popups().PopupAlert->Show("Not enough money");
    Frames(1);
    // The position is taken from the stand but the press is sent as a raw pointer, so whatever
    // lies on top at that point receives it.
    const auto stand =
        engine::ui::UiLocator::Find("meleeOffer/" + MeleeStand()->parent->gameObject()->name() + "/Offer");
    ASSERT_TRUE(stand);
    // The alert's dimmer covers the stand: the press goes to the alert instead.
    eng->input().ReportPointer(true, stand->center);
    Frames(1);
    eng->input().ReportPointer(false, stand->center);
    Frames(1);
    EXPECT_FALSE(Popup()->IsShowing());
    // Even a press that reaches the stand itself is ignored while a popup is open.
    MeleeStand()->OnPointerDown(engine::PointerEventData{});
    EXPECT_FALSE(Popup()->IsShowing());
    // Covers both attempts: neither the covered press nor the direct one reported an offer as
    // shown.
    EXPECT_EQ(CountLogged("offer_unit_show"), 0);
}

TEST_F(OfferPopupTest, TenVideosPlaceTheUnitOnTheFirstEmptyCellAndResetTheCount) {
    GameController* game = OpenLevel();
    ASSERT_NE(game, nullptr);
    TapMeleeStand();
    Frames(1);
    const Puzzle::UnitOffer& offer = *MeleeStand();
    // The counter is compared with its value before the videos, so the test does not depend on
    // what the save starts with.
    const int owned = OwnedMelee();
    // Stops one short of the ten required. Cell 0 holds the saved Melee, which makes cell 1 the
    // first empty one, and it must stay empty until the tenth video.
    for (int video = 1; video <= 9; ++video) {
        Tap("adsButton");
        EXPECT_EQ(Count(offer), video);
        EXPECT_EQ(TextOf("adsCountText"), "ADS(" + std::to_string(video) + "/10)");
        EXPECT_TRUE(Popup()->IsShowing()) << "the popup stays open for the next video";
        EXPECT_EQ(OnCell(1), nullptr);
    }
    // The stand beside the grid follows the count.
    EXPECT_EQ(TextOf("meleeOffer/" + offer.parent->gameObject()->name() + "/VideoBadge/AdsCount"), "ADS(9/10)");

    // The tenth video meets the requirement, and this one tap closes the popup, places the unit,
    // saves it and sets the count back to 0.
    Tap("adsButton");
    EXPECT_FALSE(Popup()->IsShowing());
    ASSERT_NE(OnCell(1), nullptr);
    EXPECT_EQ(OnCell(1)->race, Race::Melee);
    EXPECT_EQ(OnCell(1)->level, offer.level);
    // The saved grid is checked as well as the board, since a unit that only stood on the board
    // would be missing from the save.
    EXPECT_EQ(SavedGrid().at(1).level, offer.level);
    EXPECT_EQ(OwnedMelee(), owned + 1) << "an offer counts as an obtained unit";
    EXPECT_EQ(Count(offer), 0);

    // Clicks and gets are reported per video, so ten of each, while unit_offer_buy comes once,
    // when the unit is granted.
    EXPECT_EQ(CountLogged("offer_unit_click"), 10);
    EXPECT_EQ(CountLogged("offer_unit_get"), 10);
    EXPECT_EQ(LastParam("offer_unit_get", "unit_name"), "Melee");
    EXPECT_EQ(LastParam("offer_unit_get", "cost"), "ads");
    EXPECT_EQ(rewarded, std::vector<std::string>(10, "video_free_unit:Unit"));
    ASSERT_EQ(CountLogged("unit_offer_buy"), 1);
    EXPECT_EQ(LastParam("unit_offer_buy", "offer_name"), "Melee " + std::to_string(offer.level));
    // Level index 10 is reported counting from one, as "11".
    EXPECT_EQ(LastParam("unit_offer_buy", "level_name"), "11");
    EXPECT_EQ(LastParam("unit_offer_buy", "offer_buy_type"), "ad");
}

TEST_F(OfferPopupTest, AFullGridKeepsTheEarnedCountUntilACellIsFree) {
    // One video is enough for each offer, so the first tap already earns the unit.
    Config().offerAdConfig = {1, 1, 1, 1, 1, 1, 1, 1};
    FillGrid(/*except=*/14);
    GameController* game = OpenLevel();
    ASSERT_NE(game, nullptr);
    // The last free cell goes to a purchase after the popup has opened.
    TapMeleeStand();
    ASSERT_TRUE(Popup()->IsShowing());
    // The purchase comes after the popup is open and before the video, so the grid is full at the
    // moment the unit should be placed.
    ASSERT_TRUE(game->TryBuyUnit(0, Race::Ranger));
    Frames(1);
    const Puzzle::UnitOffer& offer = *MeleeStand();

    // The video itself counts, raising the count to 1 of 1, but there is no cell for the unit. The
    // popup gives way to the alert and the earned count is not lost.
    Tap("adsButton");
    EXPECT_EQ(CountLogged("offer_unit_get"), 1);
    EXPECT_FALSE(Popup()->IsShowing());
    ASSERT_TRUE(Popups().PopupAlert->IsShowing());
    EXPECT_EQ(Popups().PopupAlert->DescText->text(), "Can't buy more unit");
    EXPECT_EQ(Count(offer), 1) << "the earned count stays";

    // Opening it again with the grid still full: the alert again, and no new video.
    Popups().PopupAlert->Hide();
    // The count already meets the requirement, so this tap goes straight to placing the unit. The
    // get event staying at 1 shows that no second video was played.
    Popup()->Show(MeleeStand());
    Frames(1);
    Tap("adsButton");
    EXPECT_EQ(CountLogged("offer_unit_get"), 1);
    EXPECT_TRUE(Popups().PopupAlert->IsShowing());
    EXPECT_EQ(Count(offer), 1);

    // A free cell: the unit is claimed without watching again.
    Popups().PopupAlert->Hide();
    // A cell is freed in three places: the saved entry, the unit standing on it and the box's own
    // state.
    SavedGrid().erase(3);
    OnCell(3)->Destroy();
    game->field->placeableBoxes[3]->Reset();
    Frames(1);
    Popup()->Show(MeleeStand());
    Frames(1);
    Tap("adsButton");
    EXPECT_EQ(CountLogged("offer_unit_get"), 1);
    ASSERT_NE(OnCell(3), nullptr);
    EXPECT_EQ(OnCell(3)->level, offer.level);
    EXPECT_EQ(Count(offer), 0);
    // The two attempts on a full grid were not reported as purchases; only the one that placed the
    // unit was.
    EXPECT_EQ(CountLogged("unit_offer_buy"), 1);
}

TEST_F(OfferPopupTest, ClosingThePopupReportsTheOfferAsRejected) {
    OpenLevel();
    TapMeleeStand();
    Frames(1);
    Tap("PopupOffer/MainObj/BtnClose");
    EXPECT_FALSE(Popup()->IsShowing());
    ASSERT_EQ(CountLogged("unit_offer_reject"), 1);
    // The offer is reported by race and level, the same form that unit_offer_buy uses.
    EXPECT_EQ(LastParam("unit_offer_reject", "offer_name"), "Melee " + std::to_string(MeleeStand()->level));
    EXPECT_EQ(LastParam("unit_offer_reject", "level_name"), "11");
}

TEST_F(OfferPopupTest, WithoutOffersByVideoThePopupAndStandShowNoVideoButton) {
    Config().enableOfferByAds = false;
    OpenLevel();
    // Only the video badge goes away. The stand itself remains and still opens the popup.
    EXPECT_FALSE(Shown("meleeOffer/" + MeleeStand()->parent->gameObject()->name() + "/VideoBadge"));
    TapMeleeStand();
    Frames(1);
    EXPECT_TRUE(Popup()->IsShowing());
    EXPECT_FALSE(Shown("adsButton"));
}

TEST_F(OfferPopupTest, AVictoryResetsEveryCount) {
    // Offers from the first level on; a strong army against level 1's two weak units.
    Config().levelsForShowOffer = 0;
    SetLevel(0);
    SavedGrid() = {{11, Melee(5)}, {12, Melee(5)}, {2, Ranger(4)}};
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    TapMeleeStand();
    Frames(1);
    // Nine of ten leaves a count that is neither zero nor claimed. A tenth video would grant the
    // unit and reset the count by itself, hiding whether the victory does.
    for (int video = 0; video < 9; ++video) Tap("adsButton");
    const Puzzle::UnitOffer& offer = *MeleeStand();
    ASSERT_EQ(Count(offer), 9);
    Popup()->Hide();
    Tap("fightButton");
    // The limit of 60 * 120 = 7200 turns a battle that never settles into a failure instead of an
    // endless run.
    ASSERT_TRUE(RunUntil([&] { return game->isSettled(); }, 60 * 120));
    // Checked before the count, because a lost battle would say nothing about what a victory
    // resets.
    EXPECT_FALSE(Records().SaveGameData.justDefeated) << "the battle was meant to be won";
    EXPECT_EQ(Count(offer), 0);
}

}  // namespace
}  // namespace kestrel::test
