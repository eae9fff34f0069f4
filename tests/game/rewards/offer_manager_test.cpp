// The offer manager: which offers load, the levels and keys they get, the video counts,
// and which offers a level scene shows.
#include <set>

#include "engine/content/template_registry.h"
#include "game/rewards/offer_object.h"
#include "game/rewards/popup_offer.h"
#include "game/rewards/unit_offer.h"
#include "game/scenes/offer_templates.h"
#include "tests/game/rewards/popups_fixture.h"

namespace kestrel::test {
namespace {

// Each test first writes its settings, saved grid or battle records, then opens the level through
// Loaded() or Open(), and then reads the offers or the popup that resulted. That order matters
// because loading the offers and choosing the stands both happen during the opening. StandUnder()
// reads what the scene shows, while GetOffer() reads what the manager holds.
class OfferManagerTest : public PopupsTest {
protected:
    // Loads the offers the way a run does: main controller, then a level scene.
    OfferManager& Loaded() {
        Open();
        // An EXPECT and not an ASSERT: the fatal gtest macros return void, which a function
        // returning a reference cannot do.
        EXPECT_NE(Offers(), nullptr);
        return *Offers();
    }
    // The offer copy standing under an anchor, or none.
    static Puzzle::UnitOffer* StandUnder(const engine::Ref<engine::GameObject>& anchor) {
        // A missing anchor and an anchor without an offer both give null, so a level that shows no
        // offers can be checked with one comparison.
        if (!anchor) return nullptr;
        auto* object = anchor->GetComponentInChildren<Puzzle::OfferObject>(true);
        return object ? object->GetOffer() : nullptr;
    }
};

TEST_F(OfferManagerTest, WithTheDefaultsEachRaceOffersLevelsThreeToTenNeedingTenVideos) {
    OfferManager& offers = Loaded();
    // Levels 3 to 10 inclusive are 10 - 3 + 1 = 8 offers for each race.
    ASSERT_EQ(offers._meleeOffers.size(), 8u);
    ASSERT_EQ(offers._rangerOffers.size(), 8u);
    std::set<std::string> keys;
    for (Race race : {Race::Melee, Race::Ranger}) {
        for (int level = 3; level <= 10; ++level) {
            Puzzle::UnitOffer* offer = offers.GetOffer(level, race);
            ASSERT_NE(offer, nullptr) << static_cast<int>(race) << " " << level;
            EXPECT_EQ(offer->race, race);
            EXPECT_EQ(offer->adsRequired, 10);
            EXPECT_EQ(offers.GetOfferAdsCount(offer->offerKey), 0);
            ASSERT_NE(offer->parent, nullptr);
            EXPECT_EQ(offer->parent->gameObject()->GetComponent<Puzzle::OfferObject>()->GetOffer(), offer);
            // A set drops duplicates, so two offers sharing a key would leave fewer than the 2 x 8
            // = 16 keys expected below. A shared key would also mean a shared video count.
            keys.insert(offer->offerKey);
        }
        // A player whose highest level of the race is 10 has nothing above it to be offered.
        EXPECT_EQ(offers.GetOffer(10 + 1, race), nullptr);
        // Level 2 is just under the lowest offer, as 11 is just over the highest, so both ends of
        // the range are pinned.
        EXPECT_EQ(offers.GetOffer(2, race), nullptr);
    }
    EXPECT_EQ(keys.size(), 16u) << "every offer has a key of its own";
    // Any race but Melee reads the Ranger offers.
    EXPECT_EQ(offers.GetOffer(5, Race::Boss), offers.GetOffer(5, Race::Ranger));
    EXPECT_TRUE(log->Contains("[Offer] Recruited: "));
}

TEST_F(OfferManagerTest, OfferAdConfigSetsTheVideoCountsByPositionForBothRaces) {
    // Written before Loaded(), which reads it while loading. The first entry goes to level 3 and
    // the eighth to level 10, so the offer at level 3 + i needs i + 1 videos.
    Config().offerAdConfig = {1, 2, 3, 4, 5, 6, 7, 8};
    OfferManager& offers = Loaded();
    for (Race race : {Race::Melee, Race::Ranger})
        for (int i = 0; i < 8; ++i) EXPECT_EQ(offers.GetOffer(3 + i, race)->adsRequired, i + 1);
}

TEST_F(OfferManagerTest, AShortOfferAdConfigLeavesTheLaterOffersAtTheirOwnCount) {
    Config().offerAdConfig = {2, 3};
    OfferManager& offers = Loaded();
    // The two entries cover levels 3 and 4, for Melee and Ranger alike. Level 5 is the third
    // position, past the end of the list, so it keeps its own 10.
    EXPECT_EQ(offers.GetOffer(3, Race::Melee)->adsRequired, 2);
    EXPECT_EQ(offers.GetOffer(4, Race::Ranger)->adsRequired, 3);
    EXPECT_EQ(offers.GetOffer(5, Race::Melee)->adsRequired, 10);
}

TEST_F(OfferManagerTest, MinOfferUnitLevelMovesEveryOfferUp) {
    // The lowest offer is at minOfferUnitLevel - 1, here 5 - 1 = 4. Eight offers from there reach
    // 4 + 7 = 11, so level 3 disappears and level 11 appears.
    Config().minOfferUnitLevel = 5;
    OfferManager& offers = Loaded();
    EXPECT_EQ(offers.GetOffer(3, Race::Melee), nullptr);
    ASSERT_NE(offers.GetOffer(4, Race::Melee), nullptr);
    EXPECT_NE(offers.GetOffer(11, Race::Ranger), nullptr);
}

TEST_F(OfferManagerTest, AMissingTemplateIsSkippedAndTheLaterOnesMoveUpALevel) {
    // "Melee 6" cannot be made: this engine's offer builder is replaced by one that fails there.
    engine::TemplateRegistry::RegisterBuilder("Offer", [](const nlohmann::json& data, std::string_view path) {
        // Other paths still go to the real builder, so a single template fails. The replacement
        // has to be registered before Loaded() builds the offers.
        return path == "Offers/Melee/Melee 6" ? nullptr : Scenes::BuildOfferTemplate(data, path);
    });
    OfferManager& offers = Loaded();
    EXPECT_TRUE(log->Contains("Failed to load offerObject resource at path: Offers/Melee/Melee 6"));
    // Levels are handed out to the templates that load, with no gap left for a failed one. Seven
    // Melee offers therefore fill levels 3 to 9 and the top level is the one lost, while the
    // Ranger list keeps all eight.
    EXPECT_EQ(offers._meleeOffers.size(), 7u);
    EXPECT_EQ(offers._rangerOffers.size(), 8u);
    // The template of "Melee 7" now offers level 5, and level 10 has no Melee offer.
    ASSERT_NE(offers.GetOffer(5, Race::Melee), nullptr);
    EXPECT_EQ(offers.GetOffer(5, Race::Melee)->parent->gameObject()->name(), "Melee 7");
    EXPECT_EQ(offers.GetOffer(10, Race::Melee), nullptr);
    EXPECT_NE(offers.GetOffer(10, Race::Ranger), nullptr);
}

TEST_F(OfferManagerTest, CountsGrowPerOfferAndResetOneOrAll) {
    OfferManager& offers = Loaded();
    // Both offers have the same level but different races, which shows that counts belong to the
    // key and not to the level.
    const std::string melee = offers.GetOffer(5, Race::Melee)->offerKey;
    const std::string ranger = offers.GetOffer(5, Race::Ranger)->offerKey;
    EXPECT_EQ(offers.IncreaseOfferAdsCount(melee), 1);
    EXPECT_EQ(offers.IncreaseOfferAdsCount(melee), 2);
    EXPECT_EQ(offers.IncreaseOfferAdsCount(ranger), 1);
    EXPECT_EQ(offers.GetOfferAdsCount(melee), 2);
    offers.ResetOfferAdsCount(melee);
    EXPECT_EQ(offers.GetOfferAdsCount(melee), 0);
    EXPECT_EQ(offers.GetOfferAdsCount(ranger), 1);
    // Melee was just reset to 0, so it is counted once more. Both counts are then 1, and the clear
    // has something to remove from each.
    offers.IncreaseOfferAdsCount(melee);
    offers.ClearOfferAdsCount();
    EXPECT_EQ(offers.GetOfferAdsCount(melee), 0);
    EXPECT_EQ(offers.GetOfferAdsCount(ranger), 0);
    // An unknown key is never counted.
    EXPECT_EQ(offers.IncreaseOfferAdsCount("Boss_1"), 0);
    EXPECT_EQ(offers.GetOfferAdsCount("Boss_1"), 0);
    // The returned 0 alone could not tell an absent entry from a stored zero. This looks into the
    // map to see that asking about an unknown key adds nothing to it.
    EXPECT_EQ(offers._offerAdsCount.count("Boss_1"), 0u);
}

// --- which offers a level shows -------------------------------------------------------------

struct ShowCase {
    // Becomes the last part of the generated test name, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    int levelIndex;
    bool enableOffer;
    bool shown;
};

// The base is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test.
class OfferAppearanceTest : public OfferManagerTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(OfferAppearanceTest, OffersStandBesideTheGridFromTheConfiguredLevelOn) {
    const ShowCase& c = GetParam();
    Config().enableOffer = c.enableOffer;
    SetLevel(c.levelIndex);
    SavedGrid() = {{2, Melee(0)}};
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    Puzzle::UnitOffer* melee = StandUnder(Level()->meleeOffer);
    Puzzle::UnitOffer* ranger = StandUnder(Level()->rangerOffer);
    if (!c.shown) {
        EXPECT_EQ(melee, nullptr);
        EXPECT_EQ(ranger, nullptr);
        // Stops here because the checks below dereference both stands.
        return;
    }
    // Each stand offers the highest level of its race among the enemies and the saved
    // units (at least minOfferUnitLevel - 1), when an offer of that level exists.
    ASSERT_NE(melee, nullptr);
    ASSERT_NE(ranger, nullptr);
    EXPECT_EQ(melee->race, Race::Melee);
    // The expected level is read from the opened game and not written as a number, because the
    // enemies of the level take part in it.
    EXPECT_EQ(melee->level, game->maxMeleeLevel);
    EXPECT_EQ(ranger->level, game->maxRangerLevel);
    EXPECT_TRUE(Shown("meleeOffer/" + melee->parent->gameObject()->name() + "/Offer"));
    EXPECT_EQ(TextOf("meleeOffer/" + melee->parent->gameObject()->name() + "/VideoBadge/AdsCount"), "ADS(0/10)");
}

// Level indexes 9 and 10 lie on either side of the first level with offers. Index 14 runs with
// offers on and then off, so only the switch can explain the last result.
INSTANTIATE_TEST_SUITE_P(Levels, OfferAppearanceTest,
                         ::testing::Values(ShowCase{"BelowTheFirstLevel", 9, true, false},
                                           ShowCase{"AtTheFirstLevel", 10, true, true},
                                           ShowCase{"Later", 14, true, true},
                                           ShowCase{"SwitchedOff", 14, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfferManagerTest, ASavedUnitRaisesTheOfferedLevel) {
    SetLevel(10);
    SavedGrid() = {{2, Melee(8)}, {3, Ranger(9)}};
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    // At least 8 and not exactly 8, since an enemy of the level may be higher than the saved unit.
    ASSERT_GE(game->maxMeleeLevel, 8);
    ASSERT_NE(StandUnder(Level()->meleeOffer), nullptr);
    EXPECT_EQ(StandUnder(Level()->meleeOffer)->level, game->maxMeleeLevel);
    EXPECT_EQ(StandUnder(Level()->rangerOffer)->level, game->maxRangerLevel);
}

// --- the offer popup after defeats ------------------------------------------------------------

struct DueCase {
    bool justDefeated;
    int defeatTimes;
    int rhythm;
    bool due;
};

TEST(OfferPopupDue, FollowsTheDefeatRhythm) {
    // With rhythm 3 the popup is due at defeats 1, 4 and 7, where the remainder is 1. With rhythm
    // 1 the remainder is 0, so defeat 5 is not due. Rhythm 0 gives the first defeat but not the
    // second, and a negative rhythm gives none. Without a fresh defeat the count does not matter.
    const DueCase cases[] = {
        {true, 1, 3, true},   {true, 2, 3, false}, {true, 3, 3, false}, {true, 4, 3, true},   {true, 7, 3, true},
        {false, 1, 3, false}, {true, 1, 0, true},  {true, 2, 0, false}, {true, 1, -1, false}, {true, 5, 1, false},
    };
    for (const DueCase& c : cases)
        EXPECT_EQ(OfferManager::OfferPopupDue(c.justDefeated, c.defeatTimes, c.rhythm), c.due)
            << c.justDefeated << " " << c.defeatTimes << " " << c.rhythm;
}

TEST_F(OfferManagerTest, TheOfferPopupOpensByItselfAfterTheFirstDefeatOfARun) {
    SetLevel(12);
    SavedGrid() = {{2, Melee(0)}};
    // The defeat is recorded before Open(), because the popup is expected to be up as soon as the
    // level has opened, with no tap in between.
    Records().SaveGameData.justDefeated = true;
    Records().SaveGameData.defeatTimes = 1;
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    auto* popup = Popups().PopupOffer.get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    // The Melee offer, unless the Ranger level is the higher.
    const Race expected = game->maxMeleeLevel < game->maxRangerLevel ? Race::Ranger : Race::Melee;
    EXPECT_EQ(popup->_currentOffer->race, expected);
    EXPECT_EQ(CountLogged("offer_unit_show"), 1);
}

TEST_F(OfferManagerTest, NoOfferPopupAfterADefeatWhenTheGridIsFull) {
    SetLevel(12);
    // The level and the defeat records match the test above, so the full grid is what keeps the
    // popup closed.
    FillGrid();
    Records().SaveGameData.justDefeated = true;
    Records().SaveGameData.defeatTimes = 1;
    Open();
    EXPECT_FALSE(Popups().PopupOffer->IsShowing());
}

}  // namespace
}  // namespace kestrel::test
