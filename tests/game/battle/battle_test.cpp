// Fight: the battle phase, its camera zoom, and the outcome with its timeline and records.
#include "engine/core/time.h"
#include "engine/pool/pool_manager.h"
#include "game/battlefield/field_script_drag.h"
#include "game/common/game_info.h"
#include "tests/game/battle/level_scene_fixture.h"

namespace kestrel::test {
namespace {

// Plays whole battles through the game controller and checks how they start, how they are decided
// and what follows. A test first prepares the level, the saved grid and the records, then opens
// the scene, which builds both teams from them. The fight begins with the fight button or
// FightToTheEnd, and the side whose team list runs empty loses. Settling updates the defeat
// records at once, while pool clearing, the fade and the return to normal speed come later on a
// timeline, which the tests follow by advancing time.
class BattleTest : public LevelSceneTest {
protected:
    // Level 1 ("M0" and "R0") against a strong player: a certain victory.
    void SetUpVictory() {
        // SetLevel counts from zero: 0 is level 1 here, and 29 is level 30 in the defeat setup.
        SetLevel(0);
        // Each entry pairs a grid cell with the unit standing on it. These three entries are the
        // three player units counted after the fight starts.
        SavedGrid() = {{11, Melee(5)}, {12, Melee(5)}, {2, Ranger(4)}};
    }
    // Level 30 (five Melee and four Rangers of levels 1 and 2) against one level-0 Ranger.
    void SetUpDefeat() {
        SetLevel(29);
        SavedGrid() = {{2, Ranger(0)}};
    }
};

TEST_F(BattleTest, FightHandsEveryUnitItsEnemiesZoomsAndTakesTheArrangingButtonsAway) {
    SetUpVictory();
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    LevelBase* level = Level();
    // Read before the fight starts, because the zoom is checked as a difference from this value.
    const float fov = level->camera->fieldOfView();
    EXPECT_FALSE(game->PlayerHealthBarManager->shown());

    Tap("fightButton");
    EXPECT_TRUE(game->IsPlaying());
    for (const char* name : {"fightButton", "buyBeastGemButton", "buyHumanGemButton", "btnAutoFormat", "btnDeleteMode",
                             "cover", "meleeOffer", "rangerOffer"})
        EXPECT_FALSE(Shown(name)) << name;
    EXPECT_FALSE(game->field->enabled());
    EXPECT_TRUE(game->PlayerHealthBarManager->shown());
    EXPECT_TRUE(game->EnemyHealthBarManager->shown());
    ASSERT_EQ(game->_playerTeam->size(), 3u);
    ASSERT_EQ(game->_enemyTeam->size(), 2u);
    for (Unit* unit : UnitsOf(Team::Player)) {
        // This compares pointers, so the units share the controller's own list of enemies and see
        // it shrink as enemies die.
        EXPECT_EQ(unit->enemies(), game->_enemyTeam);
        EXPECT_TRUE(unit->AI->enabled());
        EXPECT_TRUE(unit->OnDie && unit->OnHit);
    }
    for (Unit* unit : UnitsOf(Team::Enemy)) EXPECT_EQ(unit->enemies(), game->_playerTeam);
    EXPECT_NE(game->GetFirstUnit(Race::Ranger), nullptr);
    EXPECT_EQ(game->GetFirstUnit(Race::Ranger)->level, 4);
    // No main controller runs in this test, so the game speed is not applied and time stays at
    // normal scale.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Seconds(0.5f);
    EXPECT_NEAR(level->camera->fieldOfView(), fov - GameController::kFightZoom, 1e-3f);
    // The zoom is complete after the first half second; the second half second shows that it stops
    // there.
    Seconds(0.5f);
    EXPECT_NEAR(level->camera->fieldOfView(), fov - GameController::kFightZoom, 1e-3f);
    // The placement grid takes no drag during the battle.
    EXPECT_NE(Puzzle::ScriptDrag(2, 3), "");
}

TEST_F(BattleTest, AVictorySettlesOnTheLastEnemysDeathAndFollowsItsTimeline) {
    SetUpVictory();
    // Starts as true so that the victory has something to clear.
    Records().SaveGameData.justDefeated = true;
    Records().SaveGameData.defeatTimes = 2;
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    LevelBase* level = Level();

    ASSERT_TRUE(FightToTheEnd());
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_TRUE(log->Contains("--- All enemy die"));
    EXPECT_TRUE(log->Contains("WIN"));
    EXPECT_FALSE(Records().SaveGameData.justDefeated);
    EXPECT_EQ(Records().SaveGameData.defeatTimes, 2);  // reset only with a main controller
    EXPECT_TRUE(game->_enemyTeam->empty());
    EXPECT_FALSE(game->PlayerHealthBarManager->shown());
    EXPECT_FALSE(game->EnemyHealthBarManager->shown());
    EXPECT_TRUE(level->WinConfettiEffect->activeSelf());
    // The handlers are gone once the battle is settled, so a later hit or death can't report to
    // the controller again.
    for (Unit* unit : UnitsOf(Team::Player)) EXPECT_FALSE(unit->OnDie || unit->OnHit);
    for (Unit* unit : UnitsOf(Team::Enemy)) EXPECT_FALSE(unit->OnDie || unit->OnHit);
    // The standing units stay; the next scene clears them.
    EXPECT_FALSE(UnitsOf(Team::Player).empty());

    // 0.25 s: the pool is emptied.
    auto& pool = engine::PoolManager::Instance();
    // Spawned after the outcome so the pool surely holds something. At 0.15 s it is still there;
    // at 0.30 s the clearing due at 0.25 s has happened.
    pool.Spawn(level->createUnitEffect.get(), {0, 0, 0}, engine::math::Identity());
    Seconds(0.15f);
    EXPECT_GT(pool.spawnedCount(), 0);
    Seconds(0.15f);
    EXPECT_EQ(pool.spawnedCount(), 0);

    // 2 s: the fade panel closes over 0.5 s.
    EXPECT_FALSE(level->PanelLoader->gameObject()->activeSelf());
    // 0.30 s have already passed, so this reaches 2.05 s, just after the fade starts. The next
    // 0.55 s lead to 2.60 s, past its end at 2.5 s.
    Seconds(1.75f);
    EXPECT_TRUE(level->PanelLoader->gameObject()->activeSelf());
    Seconds(0.55f);
    EXPECT_NEAR(level->PanelLoader->sizeDelta().x, 0, 1e-3f);
    // Settled once: Fight cannot start a second battle.
    game->Fight();
    EXPECT_FALSE(game->IsPlaying());
}

TEST_F(BattleTest, ADefeatSettlesOnThePlayersLastDeathAndCountsIt) {
    SetUpDefeat();
    Records().SaveGameData.defeatTimes = 4;
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(FightToTheEnd());
    EXPECT_TRUE(log->Contains("--- All unit of player die"));
    EXPECT_TRUE(log->Contains("LOSE"));
    EXPECT_FALSE(log->Contains("WIN"));
    EXPECT_TRUE(Records().SaveGameData.justDefeated);
    EXPECT_EQ(Records().SaveGameData.defeatTimes, 5);
    EXPECT_TRUE(game->_playerTeam->empty());
    EXPECT_FALSE(Level()->WinConfettiEffect->activeSelf());
    // Later deaths change nothing.
    Seconds(3);
    EXPECT_EQ(Records().SaveGameData.defeatTimes, 5);
}

TEST_F(BattleTest, WithAMainControllerTheBattleRunsAtTheGameSpeedUntilTheResultPopupIsDue) {
    StartMainController();
    SetUpVictory();
    Records().SaveGameData.defeatTimes = 3;
    // Set before the fight starts, since the tap on the fight button is what applies the speed to
    // the time scale.
    GameInfo::SetSpeed(2);
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    Tap("fightButton");
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    ASSERT_TRUE(RunUntil([game] { return game->isSettled(); }, 60 * 120));
    // With a main controller a victory resets the count, here from 3 to 0; without one it keeps
    // its value.
    EXPECT_EQ(Records().SaveGameData.defeatTimes, 0);
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    // 2.5 s of game time, at twice the speed.
    eng->RunFrames(72);
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    eng->RunFrames(6);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BattleTest, ASideWithNobodyToFightIsDecidedAtOnce) {
    // A level with all of its cells blank, so the enemy team is empty before the fight begins.
    Config().customLevelConfig = R"({"Level":[{"Lv":"1","R1_1":"","R1_2":"","R1_3":"","R1_4":"","R1_5":"",
        "R2_1":"","R2_2":"","R2_3":"","R2_4":"","R2_5":"","R3_1":"","R3_2":"","R3_3":"","R3_4":"","R3_5":""}]})";
    SavedGrid() = {{0, Melee(0)}};
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->_enemyTeam->empty());
    Tap("fightButton");
    // No enemy exists whose death could end the battle, so the outcome must be decided while the
    // tap is handled.
    EXPECT_TRUE(game->isSettled());
    EXPECT_TRUE(log->Contains("WIN"));
    EXPECT_FALSE(Records().SaveGameData.justDefeated);
}

TEST_F(BattleTest, AnEmptyGridLosesAtOnce) {
    SavedGrid().clear();
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    Tap("fightButton");
    EXPECT_TRUE(game->isSettled());
    EXPECT_TRUE(log->Contains("LOSE"));
    // The loss without a single death is still recorded as a defeat, raising the count from 0 to
    // 1.
    EXPECT_EQ(Records().SaveGameData.defeatTimes, 1);
}

}  // namespace
}  // namespace kestrel::test
