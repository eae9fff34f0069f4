// The level scene manager: waiting for the content, the free-unit and rate rules, the
// milestones, closing popups on every load, the boss scene and the network watch.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/network_reachability.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/game_info.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "game/services/startup/zeo_mod.h"
#include "game/shell/popup_alert.h"
#include "game/shell/popup_no_internet.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

using Controllers::LevelSceneManager;
using Rule = LevelSceneManager::FreeUnitRule;

// Checks when the game offers a free unit, asks for a rating, changes scene or reports a lost
// network. The two scheduling rules are static functions that get their inputs as arguments, so
// tables cover them without a boot. The fixtures then run the same rules in a live game, where
// records are written before the boot and the request counters are read on both sides of a delay.
// The two schedules are linked: a pending rate prompt holds back the free unit that the same level
// would have offered.
struct FreeUnitCase {
    int level, lastFreeUnitLevel, defeatTimes;
    bool rateShowing;
    Rule expected;
};

// Level 10 is due because 10 % 5 = 0, and level 6 with 5 defeats is due through the defeats. Zero
// defeats do not count as a multiple, as the row for level 6 without defeats shows. A claim on the
// current level or a pending rate prompt cancels either reason.
TEST(LevelSceneManagerRules, TheFreeUnitComesEveryFifthLevelAndAfterEveryFifthDefeatFromLevelSixOn) {
    // The defaults: every 5 levels, every 5 defeats, from level index 5 (auto formation) on.
    const FreeUnitCase cases[] = {
        {0, -1, 0, false, Rule::None},  {4, 0, 0, false, Rule::None},    {5, 0, 0, false, Rule::Level},
        {5, 5, 0, false, Rule::None},  // claimed on this level
        {5, 0, 0, true, Rule::None},   // a rate prompt is on its way
        {6, 0, 0, false, Rule::None},   {10, 5, 0, false, Rule::Level},  {15, 0, 3, false, Rule::Level},
        {6, 0, 5, false, Rule::Defeat}, {7, 0, 10, false, Rule::Defeat}, {7, 0, 4, false, Rule::None},
        {7, 0, 6, false, Rule::None},   {3, 0, 5, false, Rule::None},  // below the formation level
        {7, 7, 5, false, Rule::None},   {7, 0, 5, true, Rule::None},
    };
    // The last three arguments are the two periods and then the first level index that may offer a
    // unit. The closing check sets both periods to 0 and keeps the third.
    for (const auto& c : cases)
        EXPECT_EQ(LevelSceneManager::FreeUnitDue(c.level, c.lastFreeUnitLevel, c.defeatTimes, c.rateShowing, 5, 5, 5),
                  c.expected)
            << "level " << c.level << ", claimed " << c.lastFreeUnitLevel << ", defeats " << c.defeatTimes;
    // A period of 0 offers nothing (and divides by nothing).
    EXPECT_EQ(LevelSceneManager::FreeUnitDue(5, 0, 5, false, 0, 0, 5), Rule::None);
}

TEST(LevelSceneManagerRules, TheFirstRatePromptIsTheFirstOfTheRemoteLevelsNotYetPassed) {
    // In order: the first rate level, the second, and the gap between later prompts.
    const LevelSceneManager::RateSettings rate{3, 8, 4};
    EXPECT_EQ(LevelSceneManager::FirstRateLevel(0, rate), 3);
    EXPECT_EQ(LevelSceneManager::FirstRateLevel(3, rate), 3);
    EXPECT_EQ(LevelSceneManager::FirstRateLevel(4, rate), 8);
    EXPECT_EQ(LevelSceneManager::FirstRateLevel(8, rate), 8);
    // Past both fixed levels the gap counts from the current level, not from the second one: 9 + 4
    // = 13. A level equal to a fixed one still gets it, as 3 and 8 show above.
    EXPECT_EQ(LevelSceneManager::FirstRateLevel(9, rate), 13);
    EXPECT_EQ(LevelSceneManager::FirstRateLevel(5, {}), 5) << "no remote values: the current level";
}

class LevelSceneManagerTest : public LevelFlowFixture {
protected:
    // Takes a zero-based index and returns once the player can arrange units. Other records the
    // level entry depends on must be set before this call.
    void StartAt(int level) {
        Data().UserData.SetCurrentLevel(level);
        ASSERT_TRUE(BootToArranging());
    }
    // Looks through all the events the kit holds, so a false result means the event has not been
    // logged up to this point.
    bool Logged(const std::string& event) const {
        return std::find(kit.events.begin(), kit.events.end(), event) != kit.events.end();
    }
};

TEST_F(LevelSceneManagerTest, TheFirstLevelLoadsOnlyOnceTheCatalogueAndTheMapsAreInAndTheCoverGoesFiveSecondsLater) {
    // Boots without waiting for arranging, so the test can watch the gap between the "Game" scene
    // and the first level scene.
    Boot();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Game"; }, 600));
    ASSERT_NE(Levels(), nullptr);
    bool contentWasIn = false;
    const bool loaded = RunUntil(
        [&] {
            // Returns before the flag is updated, so contentWasIn keeps its value from the last
            // step before the level scene appeared. Sampling after the load would prove nothing
            // about the order.
            if (ActiveScene() == "LevelBase") return true;
            auto* units = Puzzle::UnitManager::Instance();
            auto* maps = Puzzle::EnvironmentManager::Instance();
            contentWasIn = units && units->IsLoadSuccess() && maps && maps->IsLoadSuccess;
            return false;
        },
        1200);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(contentWasIn) << "the level scene came before the content";
    ASSERT_TRUE(Hud()->FakeLoading->activeSelf());
    // 4.8 s and then 0.3 s more bracket the five-second cover from both sides, with a little room
    // for the frames already stepped.
    Seconds(4.8);
    EXPECT_TRUE(Hud()->FakeLoading->activeSelf());
    Seconds(0.3);
    EXPECT_FALSE(Hud()->FakeLoading->activeSelf());
    EXPECT_EQ(GameInfo::CurrentLevelId(), "LevelBase");
}

struct FreeUnitScenario {
    int level, lastFreeUnitLevel, defeatTimes, requests;
};

TEST_F(LevelSceneManagerTest, ADueFreeUnitIsAskedForAQuarterSecondAfterTheLevelLoads) {
    // Level 5 is due, level 5 already claimed is not, level 6 is due through five defeats, and
    // level 6 without defeats is not.
    const FreeUnitScenario cases[] = {{5, 0, 0, 1}, {5, 5, 0, 0}, {6, 0, 5, 1}, {6, 0, 0, 0}};
    for (const auto& c : cases) {
        Launch();
        Data().SaveGameData.lastFreeUnitLevel = c.lastFreeUnitLevel;
        Data().SaveGameData.defeatTimes = c.defeatTimes;
        StartAt(c.level);
        // The boot has already run past the quarter second, so the first entry's request is
        // counted here.
        EXPECT_EQ(Levels()->freeUnitRequests(), c.requests) << "level " << c.level;
        // A replay asks again while it is not claimed.
        Levels()->RestartLevel();
        Seconds(0.2);
        EXPECT_EQ(Levels()->freeUnitRequests(), c.requests) << "not before 0.25 s";
        Seconds(0.1);
        // 0.2 + 0.1 s passes the 0.25 s mark. The counter adds up across entries, so a due row
        // goes from 1 to 2 and the others stay at 0.
        EXPECT_EQ(Levels()->freeUnitRequests(), 2 * c.requests) << "level " << c.level;
    }
}

TEST_F(LevelSceneManagerTest, AWinAdvancesAndStoresTheLevelAndLogsEveryFifthCompletion) {
    // Starting from 3, the first win makes 4, which logs nothing, and the second makes 5, which
    // does.
    Data().SaveGameData.NumLevelCompleted = 3;
    StartAt(0);
    Levels()->WinLevel();
    // The index moves within the WinLevel call itself, before the next level scene has been waited
    // for.
    EXPECT_EQ(Levels()->CurrentLevel(), 1);
    EXPECT_EQ(Level(), 1);
    ASSERT_TRUE(WaitForArranging());
    EXPECT_EQ(Data().SaveGameData.NumLevelCompleted, 4);
    EXPECT_FALSE(Logged("campaign_complete_level_4"));
    EXPECT_EQ(TextOf("LevelTitle"), "Level 2");

    Levels()->WinLevel();
    Frames(2);
    EXPECT_TRUE(Logged("campaign_complete_level_5"));
    // The next win makes 55, a multiple of five but over the limit, so only the limit can keep it
    // out of the log.
    Data().SaveGameData.NumLevelCompleted = 54;
    Levels()->WinLevel();
    Frames(2);
    EXPECT_FALSE(Logged("campaign_complete_level_55")) << "only up to 50";
    EXPECT_EQ(Level(), 3);
}

TEST_F(LevelSceneManagerTest, EverySceneLoadClosesTheOpenPopups) {
    StartAt(1);
    Popups()->PopupAlert->Show("No more space left");
    // Makes sure the popup really was open, or the check after the load would pass without testing
    // anything.
    ASSERT_TRUE(Popups()->IsPopupShowing());
    Levels()->RestartLevel();
    Frames(2);
    EXPECT_FALSE(Popups()->PopupAlert->IsShowing());
    EXPECT_EQ(Level(), 1);
}

TEST_F(LevelSceneManagerTest, TheBossSceneTitlesItselfAndAReplayGoesBackToTheLevel) {
    // Index 9 is level 10. The boss scene leaves the index alone, which is why the replay below
    // comes back to that title.
    StartAt(9);
    Levels()->LoadBossLevel();
    Frames(3);
    EXPECT_EQ(ActiveScene(), "LevelBoss");
    EXPECT_EQ(TextOf("LevelTitle"), "LEVEL BOSS");
    // From the boss scene a restart loads the normal level scene, not the scene that is active.
    Levels()->RestartLevel();
    Frames(3);
    EXPECT_EQ(ActiveScene(), "LevelBase");
    EXPECT_EQ(TextOf("LevelTitle"), "Level 10");
}

class NetworkWatchTest : public LevelSceneManagerTest {
protected:
    bool NoInternetOpen() { return Popups()->PopupNoInternet->IsShowing(); }
};

TEST_F(NetworkWatchTest, BelowLevelFiveTheNetworkIsNeverChecked) {
    // The watch starts at level number 5, index 4, so this is the last index below it.
    StartAt(3);  // level number 4
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    Seconds(2);
    EXPECT_FALSE(NoInternetOpen());
    // The failure flag stays clear too, so the popup is not merely held back after a failed check.
    EXPECT_FALSE(GameInfo::IsLastestCheckNetworkFail());
}

TEST_F(NetworkWatchTest, FromLevelFiveALostNetworkOpensThePopupUntilOkFindsItBack) {
    StartAt(4);  // level number 5
    Frames(5);
    EXPECT_FALSE(NoInternetOpen());
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    // One frame is enough: the watch must notice the loss on the next step.
    Frames(1);
    ASSERT_TRUE(NoInternetOpen());
    EXPECT_TRUE(GameInfo::IsPopupNoInternetShow());
    EXPECT_TRUE(Visible("DescText"));
    EXPECT_EQ(TextOf("PopupNoInternet/MainObj/DescText"), "No internet connection");

    // Ok checks the network again, and the popup may go only when that check succeeds.
    ASSERT_TRUE(Tap("PopupNoInternet/MainObj/BtnOk"));
    EXPECT_TRUE(NoInternetOpen()) << "still offline: shown again";

    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Tap("PopupNoInternet/MainObj/BtnOk"));
    // Gives the popup a few frames to close before its state is read.
    Frames(10);
    EXPECT_FALSE(NoInternetOpen());
    EXPECT_FALSE(GameInfo::IsPopupNoInternetShow());
    EXPECT_FALSE(GameInfo::IsLastestCheckNetworkFail());
}

// The rate schedule reads the kit's remote values, so these runs use the real kit.
class RateScheduleTest : public LevelSceneManagerTest {
protected:
    // Starts a run with a chosen rate schedule. The values are written after the fetch is done, so
    // the fetch cannot overwrite them, and before the wait for arranging, so they are in place
    // when the first level is entered.
    void StartWithRate(int level, int first, int second, int between) {
        Launch(Kit::Real);
        Data().UserData.SetCurrentLevel(level);
        Boot();
        ASSERT_TRUE(RunUntil(
            [] { return Zeo::MOD::ZeoMOD::initialized() && Zeo::MOD::ZeoMOD::RemoteConfig().IsFetchDone; }, 600));
        auto& remote = Zeo::MOD::ZeoMOD::RemoteConfig();
        remote.FirstLevelShowRate = first;
        remote.SecondsLevelShowRate = second;
        remote.NumberLevelBetweenShowRate = between;
        ASSERT_TRUE(WaitForArranging());
    }
};

TEST_F(RateScheduleTest, AWinOntoTheRateLevelAsksOnceASecondLaterAndHoldsBackThatLevelsFreeUnit) {
    StartWithRate(4, 5, 5, 3);
    // Index 4 is not past the first rate level, so that one is chosen.
    EXPECT_EQ(Levels()->levelForRate(), 5);
    Levels()->WinLevel();  // onto level index 5, where the free unit is due
    // The flag goes up with the win, ahead of the prompt itself, so the free-unit rule already
    // sees it when level 5 loads.
    EXPECT_TRUE(Levels()->rateShowing());
    // 0.9 s is short of the one-second delay, and 0.2 s more passes it.
    Seconds(0.9);
    EXPECT_EQ(Levels()->rateRequests(), 0);
    Seconds(0.2);
    EXPECT_EQ(Levels()->rateRequests(), 1) << "once, though both rate levels name it";
    EXPECT_FALSE(Levels()->rateShowing());
    // The free unit stays away even after the flag is down again: the decision fell on the level's
    // entry and is not made anew.
    EXPECT_EQ(Levels()->freeUnitRequests(), 0);

    // The next prompts come every 3 levels after the last one.
    for (int i = 0; i < 3; ++i) {
        // The wins lead to 6, 7 and 8, and the next prompt is due at 5 + 3 = 8. Each wait outlasts
        // the one-second delay, so a prompt on 6 or 7 would show up in the count.
        Levels()->WinLevel();
        Seconds(1.2);
    }
    EXPECT_EQ(Level(), 8);
    EXPECT_EQ(Levels()->rateRequests(), 2);
}

TEST_F(RateScheduleTest, APlayerWhoRatedIsNeverAskedAgain) {
    StartWithRate(4, 5, 5, 3);
    // Set after the boot, so the schedule has to respect a rating given during the run and not
    // just one found at the start.
    Data().SettingData.SetHasRate(true);
    Levels()->WinLevel();
    Seconds(1.5);
    EXPECT_EQ(Levels()->rateRequests(), 0);
    EXPECT_FALSE(Levels()->rateShowing());
    Seconds(0.2);
    EXPECT_EQ(Levels()->freeUnitRequests(), 1) << "nothing holds the free unit back now";
}

}  // namespace
}  // namespace kestrel::test
