// A unit's nearest enemy comes from the enemy team's grid: within a frame the grid is
// laid out once and kept current by the units' moves. Whatever the crowd does, the answer
// is the one a walk over the whole list gives (smallest squared distance, first in list
// order on ties), also when the list names one unit twice.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/math.h"
#include "game/battlefield/team_grid.h"
#include "tests/game/battlefield/unit_fixture.h"

namespace kestrel::test {
namespace {

using engine::Vector3;

class TeamGridTest : public BattlefieldTest {
protected:
    std::mt19937 rng{11};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    static const Unit* WalkOverAll(const Puzzle::UnitList& list, const Vector3& here) {
        const Unit* nearest = nullptr;
        float best = 0;
        for (const auto& ref : list) {
            const Unit* u = ref.get();
            if (!u || !u->IsAlive()) continue;
            const float d = engine::math::SqrDistance(here, u->transform().position());
            if (!nearest || d < best) nearest = u, best = d;
        }
        return nearest;
    }
};

TEST_F(TeamGridTest, NearestIsTheWalkOverAllWhileTheEnemiesMoveDieAndJumpWithinAFrame) {
    for (const uint32_t seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        rng.seed(seed);
        engine::GameObject* root = engine::GameObject::Create("unitsRoot");
        auto enemies = std::make_shared<Puzzle::UnitList>();
        std::vector<Unit*> seekers;
        // Braces: the draws are made in the order written, whatever the compiler.
        for (int i = 0; i < 90; ++i) {
            const Vector3 at = i % 3 == 0 ? Vector3{static_cast<float>(i % 9) - 4, 0, 6 + static_cast<float>(i % 4)}
                                          : Vector3{Uniform(-8, 8), 0, Uniform(2, 14)};
            Unit* enemy = Melee(Team::Enemy, at);
            if (i % 4 == 0) enemy->transform().SetParent(&root->transform());
            enemies->emplace_back(enemy);
        }
        for (int i = 0; i < 6; ++i) {
            Unit* seeker = Melee(Team::Player, {Uniform(-10, 10), 0, Uniform(-6, 20)});
            seeker->UpdateEnemiesList(enemies);
            seekers.push_back(seeker);
        }
        Unit* killer = Melee(Team::Player, {40, 0, 40}, Stat(100, 1'000'000));
        Frames(1);

        for (int frame = 0; frame < 20; ++frame) {
            for (int step = 0; step < 30; ++step) {
                SCOPED_TRACE(testing::Message() << "frame " << frame << ", step " << step);
                Unit* seeker = seekers[static_cast<size_t>(step) % seekers.size()];
                if (step % 5 == 0) seeker->transform().SetPosition({Uniform(-20, 20), 0, Uniform(-10, 30)});
                ASSERT_EQ(seeker->FindNearestEnemy(), WalkOverAll(*enemies, seeker->transform().position()));
                // Between searches of one frame: walks, jumps, the whole root carried, deaths.
                Unit* mover =
                    (*enemies)[static_cast<size_t>(Uniform(0, static_cast<float>(enemies->size() - 1)))].get();
                if (!mover) continue;
                engine::Transform& tr = mover->transform();
                const int roll = static_cast<int>(Uniform(0, 100));
                if (roll < 60) tr.SetPosition(tr.position() + Vector3{Uniform(-0.2f, 0.2f), 0, Uniform(-0.3f, 0.3f)});
                else if (roll < 75) tr.SetPosition({Uniform(-30, 30), Uniform(-1, 1), Uniform(-20, 40)});
                else if (roll < 85)
                    root->transform().SetPosition(root->transform().position() + Vector3{Uniform(-3, 3), 0, 0});
                else if (roll < 92 && mover->IsAlive()) mover->TakeDamage(killer);
                else (*enemies)[0] = engine::Ref<Unit>(mover);  // an entry replaced in place: now named twice
            }
            Frames(1);
        }
        for (Unit* seeker : seekers) engine::Destroy(seeker->gameObject());
        for (const auto& enemy : *enemies)
            if (enemy) engine::Destroy(enemy->gameObject());
        engine::Destroy(killer->gameObject());
        engine::Destroy(root);
        Frames(1);
    }
}

TEST_F(TeamGridTest, AUnitNamedTwiceIsFoundWhereItWalkedTo) {
    // A row of enemies, more than a walk takes; the first one is named again at the end.
    auto enemies = std::make_shared<Puzzle::UnitList>();
    for (int i = 0; i < 30; ++i) enemies->emplace_back(Melee(Team::Enemy, {static_cast<float>(i), 0, 10}));
    enemies->push_back((*enemies)[0]);
    Unit* seeker = Melee(Team::Player, {0, 0, 9});
    seeker->UpdateEnemiesList(enemies);
    Frames(1);
    Unit* twice = (*enemies)[0].get();
    ASSERT_EQ(seeker->FindNearestEnemy(), twice);  // the grid is laid out
    twice->transform().SetPosition({100, 0, 10});
    EXPECT_EQ(seeker->FindNearestEnemy(), (*enemies)[1].get());
    seeker->transform().SetPosition({99, 0, 9});
    EXPECT_EQ(seeker->FindNearestEnemy(), twice);
}

}  // namespace
}  // namespace kestrel::test
