// The auto-player's decisions on small boards of the real game: what it buys, merges,
// deletes and arranges, when it uses the automatic formation, and which reward it takes
// by policy. Each case seeds the records, boots to the level and steps the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "game/data/tables/gem_manager.h"
#include "game/rewards/offer_manager.h"
#include "game/rewards/popup_boss.h"
#include "game/rewards/popup_free_unit.h"
#include "game/rewards/popup_lucky_reward.h"
#include "game/rewards/popup_offer.h"
#include "game/sim/auto_player.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

using Puzzle::UnitEntity;
using Puzzle::Entity::Race;
using Puzzle::Sim::AutoPlayer;
using Puzzle::Sim::Policy;
using Action = AutoPlayer::Action;

UnitEntity M(int level) { return {level, Race::Melee}; }
UnitEntity R(int level) { return {level, Race::Ranger}; }

// Level indexes: 4 has no tutorial, no boss, no free unit and no offers; from 6 on the
// automatic formation and delete mode are unlocked.
constexpr int kPlainLevel = 4;
constexpr int kToolsLevel = 6;

class AutoPlayerMovesTest : public LevelFlowFixture {
protected:
    // Seeds a returning player (introductions seen, no free formation left) and boots.
    // A negative `gems` is a number of the dearer unit's price at this level.
    void Start(int levelIndex, int64_t gems, std::map<int, UnitEntity> grid, int freeFormations = 0) {
        Data().UserData.SetCurrentLevel(levelIndex);
        Data().UserData.SetIsFirstOpen(false);
        Data().UserData.SetReceiveFirstOpenGem(true);
        Data().SaveGameData.Units = std::move(grid);
        Data().UserData.SetGem(gems >= 0 ? gems : -gems * DearestPrice());
        Data().SaveGameData.receiveFreeSpin = true;
        Data().SaveGameData.showDelete = true;
        Data().SaveGameData.showFormat = true;
        Data().SaveGameData.formatFreeCount = freeFormations;
        // Every level unlocked: a merge makes its unit at once, without the presentation.
        for (int level = 0; level <= 10; ++level) {
            Data().SaveGameData.beastUnlocked.push_back(level);
            Data().SaveGameData.humanUnlocked.push_back(level);
        }
        ASSERT_TRUE(BootToArranging());
    }

    // Steps until the player presses Fight (or gives up), returning its actions.
    static std::vector<Action> PlayToFight(AutoPlayer& player, int maxSteps = 400) {
        std::vector<Action> actions;
        for (int i = 0; i < maxSteps; ++i) {
            const Action action = player.Step();
            player.Frame();
            if (action != Action::Wait) actions.push_back(action);
            if (action == Action::Fight) break;
        }
        return actions;
    }
    static int Count(const std::vector<Action>& actions, Action a) {
        return static_cast<int>(std::count(actions.begin(), actions.end(), a));
    }
    // The grid's units as a sorted list, wherever they stand.
    static std::vector<std::pair<int, int>> Army() {
        std::vector<std::pair<int, int>> army;
        for (const auto& [cell, unit] : Data().SaveGameData.Units)
            army.emplace_back(static_cast<int>(unit.race), unit.level);
        std::sort(army.begin(), army.end());
        return army;
    }
    static int64_t DearestPrice() {
        const auto& gems = Puzzle::Data::GemManager::Instance();
        return std::max(gems.GetPriceOfUnit(Race::Melee).value_or(0), gems.GetPriceOfUnit(Race::Ranger).value_or(0));
    }
    static int64_t CheapestPrice() {
        const auto& gems = Puzzle::Data::GemManager::Instance();
        return std::min(gems.GetPriceOfUnit(Race::Melee).value_or(0), gems.GetPriceOfUnit(Race::Ranger).value_or(0));
    }
    static AutoPlayer Player(Policy policy, bool videoReady = false) {
        return AutoPlayer(policy, {}, [videoReady] { return videoReady; });
    }
};

TEST_F(AutoPlayerMovesTest, WithoutGemsItFightsWithWhatItHas) {
    Start(kPlainLevel, 0, {{10, M(2)}, {0, R(1)}});
    AutoPlayer player = Player(Policy::Frugal);
    const auto actions = PlayToFight(player);
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.front(), Action::Fight);
    EXPECT_TRUE(Game()->IsPlaying());
}

TEST_F(AutoPlayerMovesTest, ItBuysWhileTheGemsLastThenFights) {
    // Three purchases at the dearer price of the two races, at least two at any rate.
    Start(kPlainLevel, -3, {{10, M(2)}, {0, R(1)}});
    AutoPlayer player = Player(Policy::Frugal);
    const auto actions = PlayToFight(player);
    EXPECT_GE(Count(actions, Action::Buy), 2);
    EXPECT_LE(Count(actions, Action::Buy), 3);
    EXPECT_EQ(actions.back(), Action::Fight);
    EXPECT_LT(Gems(), CheapestPrice()) << "it stops only when nothing is affordable";
}

TEST_F(AutoPlayerMovesTest, ItMergesTheLowestPairOfEqualUnitsFirst) {
    Start(kPlainLevel, 0, {{0, R(2)}, {1, R(2)}, {10, M(0)}, {11, M(0)}, {12, M(3)}});
    AutoPlayer player = Player(Policy::Frugal);
    EXPECT_EQ(player.Step(), Action::Merge);
    const std::vector<std::pair<int, int>> first{{0, 2}, {0, 2}, {1, 1}, {1, 3}};
    EXPECT_EQ(Army(), first) << "the two level-0 Melee units first";
    EXPECT_EQ(player.Step(), Action::Merge);
    const std::vector<std::pair<int, int>> second{{0, 3}, {1, 1}, {1, 3}};
    EXPECT_EQ(Army(), second);
    const auto rest = PlayToFight(player);
    EXPECT_EQ(Count(rest, Action::Merge), 0) << "nothing equal is left";
}

TEST_F(AutoPlayerMovesTest, OnAFullGridItDeletesACheapUnitSoThatAPurchaseCarriesUp) {
    // Melee levels 0..7 and Rangers 1..7: nothing to merge, no cell free. One more
    // level-0 Melee would carry up into a level-8 unit, worth far more than a level-1
    // Ranger.
    std::map<int, UnitEntity> grid;
    for (int level = 0; level <= 7; ++level) grid[14 - level] = M(level);
    for (int level = 1; level <= 7; ++level) grid[level - 1] = R(level);
    Start(kToolsLevel, -2, grid);
    AutoPlayer player = Player(Policy::Frugal);
    const auto actions = PlayToFight(player);
    ASSERT_GE(Count(actions, Action::MakeRoom), 1);
    const auto army = Army();
    EXPECT_EQ(std::count(army.begin(), army.end(), std::pair{0, 1}), 0) << "the level-1 Ranger gave its cell";
    EXPECT_EQ(std::count(army.begin(), army.end(), std::pair{1, 8}), 1) << "the carry made a level-8 Melee";
    EXPECT_FALSE(Game()->field->isDeleteMode) << "delete mode is left again";
}

// The casual player: only two equal units side by side merge (any pair once the grid
// is full and no neighbours match), its gems go to one race, and nothing is moved.
TEST_F(AutoPlayerMovesTest, TheCasualPlayerMergesOnlyNeighboursAndBuysOneRace) {
    // Level-0 Melee units in cells 0 and 2 (a cell apart), level-1 Rangers in 10 and 11.
    Start(kToolsLevel, 0, {{0, M(0)}, {2, M(0)}, {10, R(1)}, {11, R(1)}});
    AutoPlayer player = Player(Policy::Casual);
    auto actions = PlayToFight(player);
    EXPECT_EQ(Count(actions, Action::Merge), 1);
    EXPECT_EQ(Count(actions, Action::Arrange) + Count(actions, Action::Formation) + Count(actions, Action::MakeRoom),
              0);
    const std::vector<std::pair<int, int>> merged{{0, 2}, {1, 0}, {1, 0}};
    EXPECT_EQ(Army(), merged) << "the Rangers merged, the Melee units a cell apart did not";
    EXPECT_TRUE(Data().SaveGameData.Units.count(10)) << "the unit dragged went onto the earlier cell";

    // Three purchases' worth: all of them Melee, each in the first free cell.
    Launch();
    Start(kToolsLevel, -3, {{2, M(3)}, {4, R(3)}});
    AutoPlayer buyer = Player(Policy::Casual);
    actions = PlayToFight(buyer);
    EXPECT_GE(Count(actions, Action::Buy), 2);
    for (const auto& [cell, unit] : Data().SaveGameData.Units)
        if (cell != 2 && cell != 4) {
            EXPECT_EQ(unit.race, Race::Melee) << "cell " << cell;
        }
    EXPECT_TRUE(Data().SaveGameData.Units.count(0)) << "the first purchase went into the first free cell";

    // A full grid with one equal pair, far apart: it is merged.
    Launch();
    std::map<int, UnitEntity> full;
    for (int cell = 0; cell < 15; ++cell) full[cell] = cell % 2 ? M(cell / 2) : R(cell / 2);
    full[14] = M(0);  // the same as cell 1
    Start(kToolsLevel, 0, full);
    AutoPlayer jammed = Player(Policy::Casual);
    actions = PlayToFight(jammed);
    EXPECT_GE(Count(actions, Action::Merge), 1);
    EXPECT_EQ(Data().SaveGameData.Units.size(), 14u) << "one merge: the level-1 Melee units it made stand apart";
}

struct FormationCase {
    const char* name;
    int levelIndex;
    Policy policy;
    int freeFormations;
    bool videoReady;
    bool formation;  // the automatic formation is used
};

class FormationMoves : public AutoPlayerMovesTest, public ::testing::WithParamInterface<FormationCase> {};

TEST_P(FormationMoves, MeleeEndsInFrontAndRangersBehindWithOrWithoutTheButton) {
    const FormationCase& c = GetParam();
    // Melee units at the back, Rangers in front: the wrong way round.
    Start(c.levelIndex, 0, {{0, M(0)}, {1, M(2)}, {12, R(0)}, {13, R(1)}}, c.freeFormations);
    AutoPlayer player = Player(c.policy, c.videoReady);
    const auto actions = PlayToFight(player);
    EXPECT_EQ(Count(actions, Action::Formation), c.formation ? 1 : 0);
    if (c.formation) {
        EXPECT_EQ(Data().SaveGameData.formatFreeCount, std::max(c.freeFormations - 1, 0));
    }
    if (!c.formation || c.freeFormations > 0) {
        // Without a video nothing is left to chance: the rows are right before Fight.
        for (const auto& [cell, unit] : Data().SaveGameData.Units) {
            const bool placed = unit.race == Race::Melee ? cell >= 10 : cell < 5;
            EXPECT_TRUE(placed) << (unit.race == Race::Melee ? "Melee" : "Ranger") << " on cell " << cell;
        }
    }
    EXPECT_EQ(actions.back(), Action::Fight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormationMoves,
    ::testing::Values(FormationCase{"FreeUseWhenUnlocked", kToolsLevel, Policy::Frugal, 2, false, true},
                      FormationCase{"NoFreeUseDragsByHand", kToolsLevel, Policy::Frugal, 0, true, false},
                      FormationCase{"EngagedWatchesForIt", kToolsLevel, Policy::Engaged, 0, true, true},
                      FormationCase{"EngagedWithoutVideoDragsByHand", kToolsLevel, Policy::Engaged, 0, false, false},
                      FormationCase{"LockedBeforeLevelSix", kPlainLevel, Policy::Frugal, 2, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RewardCase {
    const char* name;
    Policy policy;
    bool freeSpinUsed;
    bool videoReady;
    const char* tap;
};

class RewardChoices : public AutoPlayerMovesTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardChoices, TheVictoryRewardIsTakenByPolicy) {
    const RewardCase& c = GetParam();
    Start(kPlainLevel, 0, {{10, M(2)}});
    Data().SaveGameData.receiveFreeSpin = c.freeSpinUsed;
    Victory()->Show(false);
    AutoPlayer player = Player(c.policy, c.videoReady);
    bool collected = false;
    for (int i = 0; i < 600 && !collected; ++i) {
        collected = player.Step() == Action::Collect;
        player.Frame();
    }
    ASSERT_TRUE(collected);
    EXPECT_EQ(player.lastTap(), c.tap);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardChoices,
    ::testing::Values(RewardCase{"FirstSpinIsFreeForEveryone", Policy::Frugal, false, false, "moreGemButton"},
                      RewardCase{"FrugalSkipsTheVideo", Policy::Frugal, true, true, "skipButton"},
                      RewardCase{"EngagedWatchesTheVideo", Policy::Engaged, true, true, "moreGemButton"},
                      RewardCase{"EngagedSkipsWhenNoVideoIsReady", Policy::Engaged, true, false, "skipButton"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoPlayerMovesTest, AFreeUnitIsTakenForTheRaceTheArmyLacks) {
    Start(kPlainLevel, 0, {{10, M(2)}, {11, M(1)}, {0, R(1)}});
    Popups()->PopupFreeUnit->Show();
    Frames(2);
    AutoPlayer player = Player(Policy::Frugal);
    EXPECT_EQ(player.Step(), Action::Claim);
    Frames(30);
    const std::vector<std::pair<int, int>> army{{0, 0}, {0, 1}, {1, 1}, {1, 2}};
    EXPECT_EQ(Army(), army) << "a level-0 Ranger";
    EXPECT_FALSE(Popups()->PopupFreeUnit->IsShowing());
}

TEST_F(AutoPlayerMovesTest, TheBossFightIsTakenAndALostOneRetried) {
    Start(9, 0, {{10, M(2)}, {0, R(1)}});  // level 10
    ASSERT_TRUE(RunUntil([] { return Popups()->PopupBoss->IsShowing(); }, 60));
    AutoPlayer player = Player(Policy::Frugal);
    EXPECT_EQ(player.Step(), Action::Boss);
    EXPECT_EQ(player.lastTap(), "btnPlay");
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "LevelBoss"; }, 200));

    ASSERT_TRUE(WaitForArranging());
    Defeat()->Show(true);
    bool collected = false;
    for (int i = 0; i < 600 && !collected; ++i) {
        collected = player.Step() == Action::Collect;
        player.Frame();
    }
    ASSERT_TRUE(collected);
    EXPECT_EQ(player.lastTap(), "retryButton");
}

TEST_F(AutoPlayerMovesTest, AnOfferIsDeclinedUnlessThePlayerWatchesVideos) {
    for (Policy policy : {Policy::Frugal, Policy::Engaged}) {
        Launch();
        Start(kPlainLevel, 0, {{10, M(2)}});
        ASSERT_TRUE(RunUntil(
            [] { return Puzzle::OfferManager::Instance() && Puzzle::OfferManager::Instance()->IsLoadSuccess(); }));
        Puzzle::UnitOffer* offer = Puzzle::OfferManager::Instance()->GetOffer(3, Race::Melee);
        ASSERT_NE(offer, nullptr);
        Popups()->PopupOffer->Show(offer);
        Frames(30);
        AutoPlayer player = Player(policy, true);
        EXPECT_EQ(player.Step(), Action::Dismiss);
        EXPECT_EQ(player.lastTap(), policy == Policy::Frugal ? "PopupOffer/MainObj/BtnClose" : "adsButton")
            << Puzzle::Sim::ToString(policy);
    }
}

// The lucky reward's claim plays a video: a press that opened it by chance (the reward
// flies in front of tall units) is closed by the player who never watches one.
TEST_F(AutoPlayerMovesTest, TheLuckyRewardIsClosedUnlessThePlayerWatchesVideos) {
    for (Policy policy : {Policy::Frugal, Policy::Engaged}) {
        Launch();
        Start(kPlainLevel, 0, {{10, M(2)}});
        Popups()->PopupLuckyReward->Show(1000);
        Frames(30);
        AutoPlayer player = Player(policy, true);
        EXPECT_EQ(player.Step(), Action::Dismiss);
        EXPECT_EQ(player.lastTap(), policy == Policy::Frugal ? "PopupLuckyReward/MainObj/BtnClose"
                                                             : "PopupLuckyReward/MainObj/collectButton")
            << Puzzle::Sim::ToString(policy);
        if (policy == Policy::Frugal) {
            Frames(60);
            EXPECT_FALSE(Popups()->PopupLuckyReward->IsShowing());
        }
    }
}

TEST_F(AutoPlayerMovesTest, AfterALevelLoadsItWaitsForTheFadeAndBuysBeforeItFights) {
    // The fade-in of a new level scene covers the purchase buttons for a moment; a
    // press there reaches nothing. A player waits and buys; pressing Fight at once
    // (its button uncovered first) would fight without the gems spent.
    Start(kPlainLevel, -10, {{10, M(2)}, {0, R(1)}});
    const engine::Ref<Puzzle::GameController> old(Game());
    Levels()->RestartLevel();
    ASSERT_TRUE(RunUntil([&] { return !old && Game() && Game()->isReady(); }, 600));
    AutoPlayer player = Player(Policy::Frugal);
    int waits = 0;
    Action first = Action::Wait;
    for (int i = 0; i < 600 && first == Action::Wait; ++i) {
        first = player.Step();
        player.Frame();
        if (first == Action::Wait) ++waits;
    }
    EXPECT_EQ(first, Action::Buy);
    EXPECT_GT(waits, 0) << "the buttons were covered when the teams stood";
}

}  // namespace
}  // namespace kestrel::test
