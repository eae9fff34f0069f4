// Ranged attacks: shots from the pool, homing, hits on any enemy, the own team passing
// through, the ground, shoot positions, and the one-shot effects going back to the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "game/battlefield/disposable_particle.h"
#include "tests/game/battlefield/unit_fixture.h"

namespace kestrel::test {
namespace {

using engine::Vector3;
using Puzzle::Projectile;

// Both helpers filter on activeInHierarchy because pooled objects are switched off when they go
// back, not destroyed. Without the filter, instances waiting in the pool could be counted as live.
class UnitProjectileTest : public BattlefieldTest {
protected:
    std::vector<Projectile*> ActiveShots() {
        std::vector<Projectile*> out;
        for (auto* shot : engine::FindObjectsOfType<Projectile>())
            if (shot->gameObject()->activeInHierarchy()) out.push_back(shot);
        return out;
    }
    int ActiveEffects() {
        int n = 0;
        for (auto* fx : engine::FindObjectsOfType<Components::DisposableParticle>())
            if (fx->gameObject()->activeInHierarchy()) ++n;
        return n;
    }
};

TEST_F(UnitProjectileTest, ARangerShootsAPooledShotThatHomesOnItsTargetAndHitsIt) {
    Unit* ranger = Ranger(Team::Player, {0, 0, -3}, Stat(100, 30));
    Unit* enemy = Melee(Team::Enemy, {1, 0, 3}, Stat(100, 1));
    Frames(1);
    int hits = 0;
    // The callback stays on the enemy for both attacks and adds to the same counter, so the second
    // wait below looks for a count above 1.
    enemy->OnHit = [&](Unit*, Unit* from) {
        EXPECT_EQ(from, ranger);
        ++hits;
    };
    ranger->Attack(enemy);
    // At 1/60 s per frame the delay is 12 frames. The thirteenth makes sure the shot has left,
    // while it is still on its way from z = -3 to z = 3.
    Frames(13);  // attackDelay 0.2 s
    std::vector<Projectile*> shots = ActiveShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->Shooter.get(), ranger);
    EXPECT_EQ(shots[0]->target.get(), enemy);
    EXPECT_TRUE(engine::PoolManager::Instance().IsSpawned(shots[0]->gameObject()));
    // Stops on the frame of the hit, because the effect must still be playing when it is counted
    // below. The limit of 120 frames (2 s) ends the wait if the shot misses.
    FramesUntil([&] { return hits > 0; }, 120);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(enemy->currentHealth(), 70);
    EXPECT_TRUE(ActiveShots().empty()) << "a shot that hits goes back to the pool";
    EXPECT_EQ(ActiveEffects(), 1) << "the explosion effect";
    Frames(60);
    EXPECT_EQ(ActiveEffects(), 0) << "a one-shot effect returns to the pool when it stops";

    // The next shot reuses the pooled instance.
    const auto made = engine::PoolManager::Instance().instantiatedTotal();
    // The total was read after the first shot and its effect had gone back, so instantiating
    // either of them anew would raise it.
    ranger->Attack(enemy);
    FramesUntil([&] { return hits > 1; }, 120);
    EXPECT_EQ(engine::PoolManager::Instance().instantiatedTotal(), made);
}

TEST_F(UnitProjectileTest, AShotWhoseTargetDiesFliesStraightOnAndHitsAnotherEnemyInItsWay) {
    Unit* ranger = Ranger(Team::Player, {0, 0, -3}, Stat(100, 30));
    Unit* target = Melee(Team::Enemy, {0, 0, 2}, Stat(100, 1));
    Unit* behind = Melee(Team::Enemy, {0, 0, 6}, Stat(100, 1));
    Frames(1);
    ranger->Attack(target);
    Frames(14);
    ASSERT_EQ(ActiveShots().size(), 1u);
    Projectile* shot = ActiveShots()[0];
    // The killer stands at x = 5, off the line of flight, and its 1000 damage against 100 health
    // kills in one call.
    Unit* killer = Melee(Team::Player, {5, 0, 0}, Stat(100, 1000));
    target->TakeDamage(killer);
    ASSERT_FALSE(target->IsAlive());
    // The target dies between two frames, so the next frame is the first one the shot flies
    // without a living target.
    const Vector3 before = shot->transform().position();
    Frames(1);
    const Vector3 step = shot->transform().position() - before;
    EXPECT_NEAR(step.x, 0, 1e-4f);
    EXPECT_NEAR(step.y, 0, 1e-4f) << "no more homing: straight along its forward axis";
    EXPECT_GT(step.z, 0);
    FramesUntil([&] { return behind->currentHealth() < 100; }, 180);
    // 100 - 30 = 70: the shot keeps the ranger's damage after losing its target. The dead target
    // stays at 0, not at 100 - 1000 = -900.
    EXPECT_EQ(behind->currentHealth(), 70);
    EXPECT_EQ(target->currentHealth(), 0);
}

TEST_F(UnitProjectileTest, ShotsPassThroughTheShootersOwnTeam) {
    Unit* ranger = Ranger(Team::Player, {0, 0, -3}, Stat(100, 30));
    // Halfway between the ranger and the enemy, so the shot has to cross this unit.
    Unit* mate = Melee(Team::Player, {0, 0, 0}, Stat(100, 1));
    Unit* enemy = Melee(Team::Enemy, {0, 0, 3}, Stat(100, 1));
    Frames(1);
    int mateHits = 0;
    mate->OnHit = [&](Unit*, Unit*) { ++mateHits; };
    ranger->Attack(enemy);
    // Once the enemy is hurt, the shot is already past the mate. Checking the mate any earlier
    // would prove nothing.
    FramesUntil([&] { return enemy->currentHealth() < 100; }, 180);
    EXPECT_EQ(enemy->currentHealth(), 70);
    EXPECT_EQ(mateHits, 0);
    EXPECT_EQ(mate->currentHealth(), 100);
}

TEST_F(UnitProjectileTest, TheGroundTakesAShotBackWithoutEffectAndSoDoesTheEndOfItsFlight) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetTag("Ground");
    ground->transform().SetPosition({0, 0.5f, 4});
    // Centred on z = 4 and 1 deep, the box has its near face at z = 3.5. It spans y = -0.5 to 1.5,
    // around the shot's height of 0.5.
    ground->AddComponent<engine::BoxCollider>()->SetSize({10, 2, 1});
    Frames(1);
    engine::GameObject* arrow = engine::TemplateRegistry::Load("Effects/Arrow");
    auto& pool = engine::PoolManager::Instance();
    auto* shot = pool.Spawn(arrow, {0, 0.5f, 0}, engine::math::Identity())->GetComponent<Projectile>();
    int destroyed = 0;
    shot->OnProjectileDestroyed = [&](Projectile*) { ++destroyed; };
    FramesUntil([&] { return !shot->gameObject()->activeSelf(); }, 120);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    EXPECT_LT(shot->transform().position().z, 4) << "stopped at the ground";
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(ActiveEffects(), 0);

    // Away from the ground, a shot that meets nothing ends after its lifetime.
    auto* lost = pool.Spawn(arrow, {0, 0.5f, 0}, engine::math::Euler(0, 180, 0))->GetComponent<Projectile>();
    // Checks 5 frames before and 5 frames after the lifetime ends. A lifetime of 3 s, for example,
    // would be checked at frames 175 and 185.
    Frames(static_cast<int>(lost->maxLifetime * 60) - 5);
    EXPECT_TRUE(lost->gameObject()->activeSelf());
    Frames(10);
    EXPECT_FALSE(lost->gameObject()->activeSelf());
}

TEST_F(UnitProjectileTest, SeveralShootPositionsFireInTurnOrAllAtOnce) {
    struct Case {
        const char* path;
        bool sameTime;
    };
    for (const Case& c : {Case{"Units/Ranger 9", false}, Case{"Units/Ranger 11", true}}) {
        // The third argument raises attackRate from the default 1 to 100, because the four attacks
        // below come only 13 frames apart and each must fire.
        Unit* ranger = Spawn(c.path, Team::Player, {0, 0, -3}, Stat(100, 30, 100));
        Unit* enemy = Melee(Team::Enemy, {0, 0, 50}, Stat(1000, 1));
        ranger->projectile->speed = 0;  // shots stay where they were spawned
        Frames(1);
        ASSERT_TRUE(ranger->multipleShootPosition);
        ASSERT_EQ(ranger->shootPositions.size(), 3u);
        EXPECT_EQ(ranger->multipleShootSameTime, c.sameTime);
        std::vector<Vector3> spawned;
        std::set<Projectile*> seen;
        for (int attack = 0; attack < 4; ++attack) {
            ranger->Attack(enemy);
            Frames(13);
            // Shots from earlier attacks are still active, so `seen` lets only new ones through.
            // With one shot per attack, `spawned` is then in firing order.
            for (Projectile* shot : ActiveShots())
                if (seen.insert(shot).second) spawned.push_back(shot->transform().position());
        }
        if (c.sameTime) {
            // 4 attacks from 3 positions at once make 12 shots, and the index does not move.
            ASSERT_EQ(spawned.size(), 12u);
            EXPECT_EQ(ranger->shootIndex(), 0);
        } else {
            ASSERT_EQ(spawned.size(), 4u);
            for (int i = 0; i < 4; ++i) {
                // Shots 0, 1, 2, 3 leave from positions 0, 1, 2, 0. The index itself is not
                // wrapped: it reads 4 after four attacks.
                const Vector3 expected = ranger->shootPositions[static_cast<size_t>(i % 3)]->position();
                EXPECT_NEAR(glm::distance(spawned[static_cast<size_t>(i)], expected), 0, 1e-4f) << "shot " << i;
            }
            EXPECT_EQ(ranger->shootIndex(), 4);
        }
        // `seen` starts empty in each case, so a shot left active here would be counted as new in
        // the next one.
        engine::PoolManager::Instance().DespawnAll();
        ranger->Destroy();
        enemy->Destroy();
        Frames(1);
    }
}

TEST_F(UnitProjectileTest, ARangerWithoutAShotTemplateAttacksWithoutEffect) {
    Unit* ranger = Ranger(Team::Player, {0, 0, -3}, Stat(100, 30));
    ranger->projectile = nullptr;
    Unit* enemy = Melee(Team::Enemy, {0, 0, 3}, Stat(100, 1));
    Frames(1);
    ranger->Attack(enemy);
    Frames(120);
    EXPECT_TRUE(ActiveShots().empty());
    // The empty shot list alone would not be enough, since a shot that had already hit would be
    // inactive by now. Full health rules that out.
    EXPECT_EQ(enemy->currentHealth(), 100);
}

TEST_F(UnitProjectileTest, AMeleeHitSpawnsItsPooledEffectAtTheShootPointFacingTheTarget) {
    Unit* melee = Melee(Team::Player, {0, 0, 0}, Stat(100, 10));
    Unit* enemy = Melee(Team::Enemy, {1, 0, 1}, Stat(100, 1));
    Frames(1);
    ASSERT_TRUE(melee->hasAttackFx);
    melee->Attack(enemy);
    Frames(16);
    EXPECT_EQ(enemy->currentHealth(), 90);
    const auto effects = engine::FindObjectsOfType<Components::DisposableParticle>();
    ASSERT_EQ(effects.size(), 1u);
    const Vector3 forward = effects[0]->transform().forward();
    // The target lies at (1, 0, 1) from the attacker, and that direction at length 1 is (0.707, 0,
    // 0.707).
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-3f);
}

}  // namespace
}  // namespace kestrel::test
