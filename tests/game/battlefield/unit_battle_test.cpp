// Two hand-placed teams fight it out on their own: a small driver does what the battle
// controller does at Fight (enemy lists, death callbacks, trees on) and nothing more.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/random.h"
#include "game/battlefield/unit_manager.h"
#include "game/scenes/unit_templates.h"
#include "tests/game/battlefield/unit_fixture.h"

namespace kestrel::test {
namespace {

using engine::Vector3;

struct Placement {
    Race race;
    int level;
    Vector3 position;  // the player's side; the enemy stands mirrored
};

// Place fills both lists, then Fight links the units and switches their trees on; from there the
// battle needs only frames. The death callbacks capture the driver, so it has to outlive the
// fight.
class BattleDriver {
public:
    // Each unit is handed the opposing list itself and not a copy, so one removal in a death
    // callback is seen by all its opponents.
    std::shared_ptr<Puzzle::UnitList> player = std::make_shared<Puzzle::UnitList>();
    std::shared_ptr<Puzzle::UnitList> enemy = std::make_shared<Puzzle::UnitList>();
    std::map<Unit*, Vector3> start;
    int deaths = 0;

    Unit* Create(int level, Race race, Vector3 position, Team team) {
        // A level and race without a template give null and leave the lists untouched.
        Unit* tpl = Puzzle::UnitManager::Instance()->GetUnit(level, race);
        if (!tpl) return nullptr;
        engine::GameObject* go = engine::Instantiate(tpl->gameObject());
        go->SetTag(Puzzle::Entity::TeamTag(team));
        go->transform().SetPosition(position);
        // Higher levels stand slightly larger: level 3 gets a scale of 1.15.
        go->transform().SetLocalScale(Vector3(1 + 0.05f * static_cast<float>(level)));
        Unit* unit = go->GetComponent<Unit>();
        unit->team = team;
        // Given before any frame passes, because a unit that starts without a stat has no health.
        unit->SetStat(Puzzle::UnitManager::Instance()->GetUnitStat(level, race));
        // The enemy side stands at positive z after mirroring, so it is turned half round to look
        // at the player's side.
        if (team == Team::Enemy) go->transform().SetEulerAngles({0, 180, 0});
        (team == Team::Player ? player : enemy)->emplace_back(unit);
        start[unit] = position;
        return unit;
    }
    void Place(const std::vector<Placement>& mine, const std::vector<Placement>& theirs) {
        for (const Placement& p : mine) Create(p.level, p.race, p.position, Team::Player);
        // Only z changes sign: a unit at (-1, 0, -1.5) gets its counterpart at (-1, 0, 1.5), in
        // the same column.
        for (const Placement& p : theirs) Create(p.level, p.race, {p.position.x, 0, -p.position.z}, Team::Enemy);
    }
    void Fight() {
        for (auto* list : {player.get(), enemy.get()})
            for (const auto& ref : *list) {
                Unit* unit = ref.get();
                unit->UpdateEnemiesList(unit->team == Team::Player ? enemy : player);
                unit->OnDie = [this](Unit* dead) {
                    ++deaths;
                    auto& team = dead->team == Team::Player ? *player : *enemy;
                    // Taking the dead out of their own team's list is what ends a battle, since
                    // RunBattle waits for one list to become empty. The unit's object is left
                    // alone.
                    std::erase_if(team, [dead](const engine::Ref<Unit>& r) { return r.get() == dead; });
                };
                unit->EnableAI();
            }
    }
};

class UnitBattleTest : public BattlefieldTest {
protected:
    void SetUp() override {
        // A fixed seed gives any random draws in the battle the same start on every run.
        engine::Random::InitState(7);
        Scenes::BuildUnitManager();
        FramesUntil([] { return Puzzle::UnitManager::Instance()->IsLoadSuccess(); }, 600);
        ASSERT_TRUE(Puzzle::UnitManager::Instance()->IsLoadSuccess());
    }

    // Runs until a side has no unit left; returns the frames it took.
    int RunBattle(BattleDriver& battle, int limitSeconds = 120) {
        // The limit is in frames at 60 per second, 7200 by default. A battle that does not finish
        // returns the limit, so callers check that the result is below it.
        return FramesUntil([&] { return battle.player->empty() || battle.enemy->empty(); }, 60 * limitSeconds);
    }

    void ExpectWinPose(const Puzzle::UnitList& winners) {
        // The survivors need a few frames to notice the empty list, run their victory task and
        // reach the animation state.
        Frames(3);
        for (const auto& ref : winners) {
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_TRUE(ref);
            EXPECT_TRUE(ref->IsAlive());
            EXPECT_TRUE(ref->animator->IsInState("Winning"))
                << ref->gameObject()->name() << " is in " << ref->animator->currentStateName();
            EXPECT_FALSE(ref->AI->enabled());
            EXPECT_FALSE(ref->IsMoving());
        }
    }
};

// Written for the player's side: three Melee in front at z -1.5 and two Rangers behind them at z
// -3.
const std::vector<Placement> kFormation = {
    {Race::Melee, 0, {-1, 0, -1.5f}},  {Race::Melee, 0, {0, 0, -1.5f}},  {Race::Melee, 0, {1, 0, -1.5f}},
    {Race::Ranger, 0, {-0.5f, 0, -3}}, {Race::Ranger, 0, {0.5f, 0, -3}},
};

TEST_F(UnitBattleTest, MergedUnitsBeatTheFormationTheyCameFromAndTakeTheWinPose) {
    BattleDriver battle;
    // Two of each level-0 unit merged into one of level 1, against the unmerged five.
    battle.Place({{Race::Melee, 1, {0, 0, -1.5f}}, {Race::Ranger, 1, {0, 0, -3}}}, {{Race::Melee, 0, {-0.5f, 0, -1.5f}},
                                                                                    {Race::Melee, 0, {0.5f, 0, -1.5f}},
                                                                                    {Race::Ranger, 0, {-0.5f, 0, -3}},
                                                                                    {Race::Ranger, 0, {0.5f, 0, -3}}});
    battle.Fight();
    const int frames = RunBattle(battle);
    ASSERT_LT(frames, 60 * 120) << "the battle must end by itself";
    // Both lists are checked because a draw would empty the two of them together.
    ASSERT_TRUE(battle.enemy->empty());
    ASSERT_FALSE(battle.player->empty());
    ExpectWinPose(*battle.player);
}

TEST_F(UnitBattleTest, ABattleOfTwoFormationsEndsWithOneSideDeadAndTheOtherInTheWinPose) {
    BattleDriver battle;
    // A mirrored battle would end in a draw on the same frame; one ranger less decides it.
    std::vector<Placement> weaker = kFormation;
    // Drops the last entry, the Ranger at x 0.5, which leaves the enemy three Melee and one
    // Ranger.
    weaker.pop_back();
    battle.Place(kFormation, weaker);
    battle.Fight();
    std::map<Unit*, Vector3> seen = battle.start;
    const int frames = RunBattle(battle);
    ASSERT_LT(frames, 60 * 120);
    ASSERT_TRUE(battle.enemy->empty());
    ASSERT_FALSE(battle.player->empty());
    // The four enemies must all have fallen; losses on the winning side may add to that.
    EXPECT_GE(battle.deaths, 4);
    ExpectWinPose(*battle.player);
    // Rangers shot from their cells; melee units walked into range.
    for (const auto& [unit, position] : seen) {
        if (unit->race == Race::Ranger) {
            // An exact comparison, since a Ranger is never moved. Fallen units can be read too,
            // because their objects stay in the scene.
            EXPECT_EQ(unit->transform().position(), position);
        }
    }
    int walked = 0;
    for (const auto& [unit, position] : seen)
        if (unit->race == Race::Melee && glm::distance(unit->transform().position(), position) > 0.5f) ++walked;
    // Three of the six Melee are enough, as some may fall or win before they have gone more than
    // 0.5.
    EXPECT_GE(walked, 3);
}

TEST_F(UnitBattleTest, ADeadUnitStaysWhereItFellWithItsTreeOff) {
    BattleDriver battle;
    // Level 3 against level 0, so that the enemy is the one to fall.
    battle.Place({{Race::Melee, 3, {0, 0, -1.5f}}}, {{Race::Melee, 0, {0, 0, -1.5f}}});
    Unit* loser = (*battle.enemy)[0].get();
    battle.Fight();
    RunBattle(battle);
    ASSERT_TRUE(battle.enemy->empty());
    // A Ref turns false once its unit is destroyed, so this shows the corpse still exists before
    // it is read through the plain pointer.
    ASSERT_TRUE(engine::Ref<Unit>(loser));
    EXPECT_FALSE(loser->IsAlive());
    EXPECT_FALSE(loser->AI->enabled());
    Frames(60);
    EXPECT_TRUE(loser->animator->IsInState("Dying"));
    EXPECT_EQ(battle.deaths, 1);
}

}  // namespace
}  // namespace kestrel::test
