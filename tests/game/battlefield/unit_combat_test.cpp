// Damage, health, cooldowns, delayed attacks, death and the health bar of a unit.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/render/health_bar_manager.h"
#include "tests/game/battlefield/unit_fixture.h"

namespace kestrel::test {
namespace {

using engine::Vector3;

class UnitCombatTest : public BattlefieldTest {};

// The damage and hit count belong to the attacker's stat, the two health values to the target
// before and after one hit.
struct HitCase {
    int damage;
    int hitCount;
    int health;
    int expectedHealth;
};

TEST_F(UnitCombatTest, EachHitTakesTheAttackersDamageSplitByHitCountTruncatedAndNeverBelowZero) {
    const HitCase cases[] = {
        {10, 3, 100, 97},   // 10 / 3 = 3 per hit
        {2, 3, 100, 100},   // damage below hitCount: nothing per hit
        {7, 1, 5, 0},       // health floors at 0, not -2
        {10, 0, 100, 100},  // no hits per cycle: no damage
        {11, 2, 3, 0},      // 5 per hit on 3 health
    };
    for (const HitCase& c : cases) {
        Unit* attacker = Melee(Team::Player, {0, 0, -5}, Stat(100, c.damage, 1, c.hitCount));
        Unit* target = Melee(Team::Enemy, {0, 0, 5}, Stat(c.health, 1));
        // The target starts up in this frame and takes its health from the stat; a hit before that
        // would not find the value the case names.
        Frames(1);
        int hits = 0;
        target->OnHit = [&](Unit* hit, Unit* from) {
            EXPECT_EQ(hit, target);
            EXPECT_EQ(from, attacker);
            ++hits;
        };
        // Called directly instead of through Attack, so neither delay nor cooldown comes into it
        // and the result can be read on the next line.
        target->TakeDamage(attacker);
        EXPECT_EQ(target->currentHealth(), c.expectedHealth) << c.damage << "/" << c.hitCount;
        EXPECT_EQ(hits, 1) << "OnHit is raised on every hit, also one that takes nothing";
        // Both go before the next case spawns its own pair at the same places. The callback also
        // refers to locals of this round.
        attacker->Destroy();
        target->Destroy();
        Frames(1);
    }
}

TEST_F(UnitCombatTest, AKillingHitDiesOnceStopsTheTreeAndSwitchesTheColliderOff) {
    Unit* attacker = Melee(Team::Player, {0, 0, -5}, Stat(100, 7));
    Unit* target = Melee(Team::Enemy, {0, 0, 5}, Stat(5, 1));
    Frames(1);
    // The tree is switched on first, so that finding it disabled later shows that the death did
    // it.
    target->EnableAI();
    Frames(1);
    int deaths = 0;
    target->OnDie = [&](Unit* dead) {
        EXPECT_EQ(dead, target);
        ++deaths;
    };
    target->TakeDamage(attacker);
    EXPECT_EQ(target->currentHealth(), 0);
    EXPECT_FALSE(target->IsAlive());
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(target->collider()->enabled()) << "shots pass through the corpse";
    EXPECT_FALSE(target->AI->enabled());
    EXPECT_TRUE(target->animator->GetBool(Unit::Die));
    EXPECT_FALSE(target->animator->GetBool(Unit::Moving));
}

TEST_F(UnitCombatTest, AStrikeLandingOnACorpseRaisesOnHitButNotASecondDeath) {
    // Two attackers start in the same frame; the first strike kills, the second lands
    // on the corpse (only the start of an attack checks the target).
    Unit* first = Melee(Team::Player, {-1, 0, 0}, Stat(100, 50));
    Unit* second = Melee(Team::Player, {1, 0, 0}, Stat(100, 50));
    Unit* target = Melee(Team::Enemy, {0, 0, 1}, Stat(40, 1));
    Frames(1);
    int deaths = 0, hits = 0;
    target->OnDie = [&](Unit*) { ++deaths; };
    target->OnHit = [&](Unit*, Unit*) { ++hits; };
    first->Attack(target);
    second->Attack(target);
    // Half a second, time enough for both strikes to land. The first takes 40 health to 0, and the
    // second finds nothing left to take.
    Frames(30);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(target->currentHealth(), 0);
}

TEST_F(UnitCombatTest, AttacksArePacedByOneOverAttackRateTimesHitCount) {
    struct Pace {
        float attackRate;
        int hitCount;
        int seconds;
    };
    // With a rate of 2 and 3 hits per cycle the cooldown is 1/6 second, so 2 seconds give about 12
    // strikes; a rate of 0.5 with 2 hits gives one per second, so 4 in 4 seconds.
    for (const Pace& p : {Pace{1, 1, 3}, Pace{2, 3, 2}, Pace{0.5f, 2, 4}}) {
        Unit* attacker = Melee(Team::Player, {0, 0, 0}, Stat(100, 6, p.attackRate, p.hitCount));
        // So much health that the target outlives every round, since a dead one would end the
        // attacks.
        Unit* target = Melee(Team::Enemy, {0, 0, 1}, Stat(1000000, 1));
        Frames(1);
        int hits = 0;
        target->OnHit = [&](Unit*, Unit*) { ++hits; };
        attacker->Attack(target);
        EXPECT_FLOAT_EQ(attacker->attackCooldown(), 1.0f / (p.attackRate * static_cast<float>(p.hitCount)));
        for (int f = 0; f < 60 * p.seconds; ++f) {
            // Asking on every frame makes the cooldown alone set the pace.
            attacker->Attack(target);  // refused while cooling down
            Frames(1);
        }
        const int expected = static_cast<int>(p.attackRate * static_cast<float>(p.hitCount)) * p.seconds;
        // One strike either way is allowed, because a cooldown ends between frames and the last
        // strike may still be on its way when the loop stops.
        EXPECT_NEAR(hits, expected, 1) << p.attackRate << " x " << p.hitCount;
        // Counted from the strikes that really landed, so the tolerance above does not weaken this
        // check: each takes 6 / hitCount, for example 2 with three hits per cycle.
        EXPECT_EQ(target->currentHealth(), 1000000 - hits * (6 / p.hitCount));
        attacker->Destroy();
        target->Destroy();
        Frames(1);
    }
}

TEST_F(UnitCombatTest, TheHitLandsAttackDelayLaterOnScaledTimeAndATimeScaleOfZeroFreezesIt) {
    Unit* attacker = Melee(Team::Player, {0, 0, 0}, Stat(100, 10));
    // Half a second is 30 frames, which the frame counts below are built around.
    attacker->attackDelay = 0.5f;
    Unit* target = Melee(Team::Enemy, {0, 0, 1}, Stat(100, 1));
    Frames(1);
    attacker->Attack(target);
    EXPECT_EQ(attacker->pendingAttackCount(), 1);
    Frames(15);  // 0.25 s
    EXPECT_EQ(target->currentHealth(), 100);
    engine::Time::SetTimeScale(0);
    Frames(300);  // five real seconds, no game time
    EXPECT_EQ(target->currentHealth(), 100);
    // A cooldown of one second less the 15 frames already played leaves about 0.75.
    EXPECT_GT(attacker->attackCooldown(), 0.7f) << "the cooldown is frozen too";
    engine::Time::SetTimeScale(1);
    // Together with the 15 frames before the freeze this makes 29, one short of the delay. The two
    // that follow step past it, with one frame to spare for rounding.
    Frames(14);
    EXPECT_EQ(target->currentHealth(), 100);
    Frames(2);
    EXPECT_EQ(target->currentHealth(), 90);
    EXPECT_EQ(attacker->pendingAttackCount(), 0);
}

TEST_F(UnitCombatTest, DeathAndVictoryDropTheAttacksStillInTheAir) {
    Unit* winner = Melee(Team::Player, {0, 0, 0}, Stat(100, 10));
    Unit* doomed = Melee(Team::Player, {2, 0, 0}, Stat(10, 10));
    Unit* killer = Melee(Team::Enemy, {2, 0, 3}, Stat(100, 50));
    Unit* victim = Melee(Team::Enemy, {0, 0, 1}, Stat(100, 1));
    Frames(1);
    // No frame passes between these attacks and the win and death below, so both strikes are still
    // waiting when they are dropped.
    winner->Attack(victim);
    doomed->Attack(victim);
    winner->SetWin();
    doomed->TakeDamage(killer);
    EXPECT_EQ(winner->pendingAttackCount(), 0);
    EXPECT_EQ(doomed->pendingAttackCount(), 0);
    EXPECT_FALSE(winner->IsMoving());
    // A full second, in which both strikes would have landed had they still been pending.
    Frames(60);
    EXPECT_EQ(victim->currentHealth(), 100);
}

TEST_F(UnitCombatTest, AttacksByOrOnTheDeadAreRefusedWithoutACooldown) {
    Unit* attacker = Melee(Team::Player, {0, 0, 0}, Stat(100, 10));
    Unit* corpse = Melee(Team::Enemy, {0, 0, 1}, Stat(0, 1));
    Unit* ghost = Melee(Team::Player, {1, 0, 0}, Stat(0, 1));
    Frames(1);
    // A dead target and a dead attacker are refused with different warnings, so each is checked
    // with the other side alive.
    attacker->Attack(corpse);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Enemy " + corpse->gameObject()->name() + " already died"));
    EXPECT_EQ(attacker->attackCooldown(), 0);
    EXPECT_EQ(attacker->pendingAttackCount(), 0);
    ghost->Attack(attacker);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Unit " + ghost->gameObject()->name() + " already died"));
    EXPECT_EQ(ghost->attackCooldown(), 0);
    // No target at all is refused in the same way and leaves no cooldown behind.
    attacker->Attack(nullptr);
    EXPECT_EQ(attacker->attackCooldown(), 0);
}

TEST_F(UnitCombatTest, AUnitWithoutStatWarnsAndStartsWithNoHealth) {
    Unit* unit = Melee(Team::Player, {0, 0, 0}, std::nullopt);
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Stat is null"));
    EXPECT_EQ(unit->currentHealth(), 0);
}

TEST_F(UnitCombatTest, TheHealthBarHangsAboveTheColliderAtTheOffsetOfItsSideAndFollowsHealth) {
    auto* manager = engine::GameObject::Create("Bars")->AddComponent<engine::HealthBarManager>();
    struct Case {
        const char* path;
        Team team;
        float zInExtents;  // z offset in units of the collider's half depth
    };
    for (const Case& c : {Case{"Units/Melee 1", Team::Enemy, 2}, Case{"Units/Ranger 1", Team::Enemy, 2},
                          Case{"Units/Melee 1", Team::Player, 1}, Case{"Units/Ranger 1", Team::Player, 0}}) {
        Unit* unit = Spawn(c.path, c.team, {0, 0, 0}, Stat(80, 1));
        // Asked for before the unit's first frame, so the bar must show the full 80 without
        // waiting for the unit to start up.
        unit->RequestAHealthbar(manager);
        ASSERT_NE(unit->healthbar(), nullptr);
        // Extents are half the size of the bounds, so an offset of 2 * e.y is one full height of
        // the collider.
        const engine::Vector3 e = unit->collider()->bounds().extents();
        EXPECT_NEAR(unit->healthbar()->offset().y, 2 * e.y, 1e-5f) << c.path;
        EXPECT_NEAR(unit->healthbar()->offset().z, c.zInExtents * e.z, 1e-5f) << c.path;
        EXPECT_EQ(unit->healthbar()->maxValue(), 80);
        EXPECT_EQ(unit->healthbar()->currentValue(), 80);
        Frames(1);
        // The unit serves as its own attacker, which saves a second one: its damage of 1 takes 80
        // to 79.
        unit->TakeDamage(unit);  // one hit of its own stat: 1
        EXPECT_EQ(unit->healthbar()->currentValue(), 79);
        unit->Destroy();
        Frames(1);
    }
    EXPECT_EQ(manager->activeCount(), 0) << "Destroy returns the bar";
    // Checked before the next unit, which provokes this very error on purpose.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Healthbar is null"));
    // Without a stat and without a manager both errors must be logged, so the first problem found
    // does not hide the second.
    Unit* ranger = Ranger(Team::Player, {0, 0, 0}, std::nullopt);
    ranger->RequestAHealthbar(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Healthbar is null"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "stat is null"));
}

TEST_F(UnitCombatTest, DeathReturnsTheHealthBar) {
    auto* manager = engine::GameObject::Create("Bars")->AddComponent<engine::HealthBarManager>();
    Unit* unit = Melee(Team::Player, {0, 0, 0}, Stat(5, 10));
    unit->RequestAHealthbar(manager);
    Frames(1);
    EXPECT_EQ(manager->activeCount(), 1);
    // Its own damage of 10 against 5 health kills it. The bar has to go back at the death itself,
    // with no call to Destroy and no further frame.
    unit->TakeDamage(unit);
    EXPECT_EQ(manager->activeCount(), 0);
    EXPECT_EQ(unit->healthbar(), nullptr);
}

}  // namespace
}  // namespace kestrel::test

namespace kestrel::test {
namespace {

// The colours a unit's model is drawn with now, one per renderer.
std::vector<engine::Color> ModelColours(const Unit& unit) {
    std::vector<engine::Color> out;
    // A unit with no separate model is searched from its own object instead.
    const engine::GameObject* model = unit.baseModel ? unit.baseModel.get() : unit.gameObject();
    for (const engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true))
        out.push_back(r->EffectiveColor());
    return out;
}
// Positive for bluish colours and negative for reddish ones; green does not count.
float Blueness(const engine::Color& c) { return c.b - c.r; }

TEST_F(UnitCombatTest, TheSidesWearTheirColoursAndAHitFlashesTheModelBriefly) {
    Unit* ours = Melee(Team::Player, {0, 0, -5}, Stat(100, 10));
    Unit* theirs = Melee(Team::Enemy, {0, 0, 5}, Stat(100, 10));
    Frames(2);
    const std::vector<engine::Color> blue = ModelColours(*ours), red = ModelColours(*theirs);
    ASSERT_FALSE(blue.empty());
    // Needed before the loops below, which compare the two units renderer by renderer at the same
    // index.
    ASSERT_EQ(blue.size(), red.size()) << "the same template on both sides";
    for (size_t i = 0; i < blue.size(); ++i)
        EXPECT_GT(Blueness(blue[i]), Blueness(red[i]) + 0.3f) << "renderer " << i << ": ours bluer than theirs";

    theirs->TakeDamage(ours);
    Frames(1);
    EXPECT_TRUE(theirs->isFlashing());
    // The sum of the three channels serves as brightness, so a flash passes whichever channels it
    // raises, as long as they gain more than 0.5 together.
    const std::vector<engine::Color> lit = ModelColours(*theirs);
    for (size_t i = 0; i < lit.size(); ++i)
        EXPECT_GT(lit[i].r + lit[i].g + lit[i].b, red[i].r + red[i].g + red[i].b + 0.5f)
            << "renderer " << i << " lights up";
    EXPECT_EQ(ModelColours(*ours), blue) << "only the unit hit flashes";

    Frames(10);  // past the flash
    EXPECT_FALSE(theirs->isFlashing());
    // An exact match with the colours taken before the hit, so nothing of the flash may remain.
    EXPECT_EQ(ModelColours(*theirs), red) << "back to the team colour";
}

}  // namespace
}  // namespace kestrel::test
