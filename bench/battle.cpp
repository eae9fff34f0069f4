// Frames of the real game, headless: the level scene of level 53 (fifteen enemies) under
// the "Game" scene's HUD, with fifteen player units on the saved grid (game_session.h).
//
//   BM_BattleFrame/1/15  a 15 v 15 battle in full swing: trees ticking, overlap queries,
//                      melee strikes, rangers' shots in flight, health bars following,
//                      floating damage numbers from the pool, the camera's zoom tween,
//                      the HUD. Nobody falls (health set out of reach after Fight), and
//                      every ten seconds of play (outside the timing) both teams go back
//                      to where they stood, so walking, striking and shots never stop.
//                      /0/15: the same with the game's sound setting off. The second
//                      argument is the army's size: /1/30, /1/60 and /1/120 grow both
//                      sides with copies of the level's units in blocks beside and
//                      behind (GameSession::GrowArmies), for the frame's growth with N.
//   BM_ArrangingFrame  the same level before Fight: grid, purchase buttons, HUD and the
//                      lucky reward flying.
//   BM_UnitsOnlyBattleFrame/15  the 15 v 15 units and their bars alone, no scene around
//                      them: what the units themselves cost.
//
// Every benchmark reports the heap allocations made during its measured frames (the
// counting operator new of alloc_counter.h): once a battle runs, a frame allocates nothing.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/health_bar_manager.h"
#include "game/battlefield/projectile.h"
#include "game/battlefield/unit.h"
#include "game/battlefield/unit_manager.h"
#include "game/game_setup.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/lucky_reward.h"
#include "game/rewards/reward_controller.h"
#include "game/scenes/unit_templates.h"

namespace {

using engine::Vector3;
using Puzzle::Unit;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;
using Puzzle::Entity::Team;

constexpr int kRegroupFrames = 600;

int ActiveOfType(auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    int n = 0;
    for (auto* item : engine::FindObjectsOfType<T>()) n += item->gameObject()->activeInHierarchy();
    return n;
}

bool LuckyRewardFlying() {
    auto* main = bench::GameSession::Main();
    Puzzle::RewardController* rewards = main ? main->RewardController.get() : nullptr;
    Puzzle::LuckyReward* reward = rewards ? rewards->reward.get() : nullptr;
    return reward && reward->gameObject()->activeInHierarchy();
}

void BM_BattleFrame(benchmark::State& state) {
    bench::GameSession session(bench::kFullBattleLevel, bench::FullGrid(), state.range(0) != 0);
    if (!session.WaitForArranging()) {
        state.SkipWithError("the level scene never became ready");
        return;
    }
    if (!session.GrowArmies(static_cast<int>(state.range(1)))) {
        state.SkipWithError("the level has no controller to grow the armies with");
        return;
    }
    if (!session.StartEndlessBattle()) {
        state.SkipWithError("Fight did not start the battle");
        return;
    }
    const engine::Ref<Puzzle::GameController> game(bench::GameSession::Game());
    // Into full swing, then regroup cycles outside the timing until three in a row make
    // no new pool instance: every pool and list has reached the size the battle needs
    // (the shots' pool reaches its peak only after a cycle or two).
    session.eng->RunFrames(240);
    int warmCycles = 0;
    for (int quiet = 0; quiet < 3 && warmCycles < 20; ++warmCycles) {
        const int64_t made = engine::PoolManager::Instance().instantiatedTotal();
        session.Regroup();
        session.eng->RunFrames(kRegroupFrames);
        quiet = made == engine::PoolManager::Instance().instantiatedTotal() ? quiet + 1 : 0;
    }

    bench::TraceAllocationsFromEnv();
    const int64_t pooledBefore = engine::PoolManager::Instance().instantiatedTotal();
    long long frames = 0, allocations = 0, shots = 0, numbers = 0, walking = 0;
    long long samples = 0;
    for (auto _ : state) {
        if (frames % kRegroupFrames == 0) {
            state.PauseTiming();
            session.Regroup();
            state.ResumeTiming();
        }
        allocations += bench::AllocationsDuring([&] { session.eng->Frame(1.0 / 60.0); });
        ++frames;
        if (frames % 150 == 0) {
            state.PauseTiming();
            ++samples;
            shots += ActiveOfType(static_cast<Puzzle::Projectile*>(nullptr));
            numbers += ActiveOfType(static_cast<Puzzle::FloatGem*>(nullptr));
            walking += session.UnitsWalking();
            state.ResumeTiming();
        }
    }
    if (!game || !game->IsPlaying()) state.SkipWithError("the battle ended during the measurement");
    const double n = static_cast<double>(std::max<long long>(samples, 1));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["units"] = session.UnitsFighting();
    state.counters["colliders"] = static_cast<double>(engine::PhysicsWorld::Current().colliderCount());
    state.counters["objects"] = static_cast<double>(session.eng->world().objectCount());
    state.counters["shots_in_flight"] = static_cast<double>(shots) / n;
    state.counters["numbers_shown"] = static_cast<double>(numbers) / n;
    state.counters["units_walking"] = static_cast<double>(walking) / n;
    // Pool instances made while measuring: a pool still growing allocates in a frame.
    state.counters["warm_cycles"] = warmCycles;
    state.counters["pool_growth"] =
        static_cast<double>(engine::PoolManager::Instance().instantiatedTotal() - pooledBefore);
}
// The arguments: the game's sound setting, on (as a player has it) and off, which shows
// what the sound path alone allocates; and the units on each side.
BENCHMARK(BM_BattleFrame)
    ->Args({1, 15})
    ->Args({0, 15})
    ->Args({1, 30})
    ->Args({1, 60})
    ->Args({1, 120})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000);

void BM_ArrangingFrame(benchmark::State& state) {
    bench::GameSession session(bench::kFullBattleLevel, bench::FullGrid());
    if (!session.WaitForArranging()) {
        state.SkipWithError("the level scene never became ready");
        return;
    }
    // The rewarded video loads and the lucky reward takes off.
    for (int i = 0; i < 60 * 30 && !LuckyRewardFlying(); ++i) session.eng->Frame(1.0 / 60.0);
    session.eng->RunFrames(120);
    bench::TraceAllocationsFromEnv();
    long long frames = 0, allocations = 0, flying = 0;
    for (auto _ : state) {
        allocations += bench::AllocationsDuring([&] { session.eng->Frame(1.0 / 60.0); });
        ++frames;
        if (frames % 60 == 0) {
            state.PauseTiming();
            flying += LuckyRewardFlying();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["lucky_reward_flying"] =
        static_cast<double>(flying) / static_cast<double>(std::max<long long>(frames / 60, 1));
}
BENCHMARK(BM_ArrangingFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// --- the units alone ------------------------------------------------------------------------

struct UnitsOnly {
    struct Standing {
        engine::Ref<Unit> unit;
        Vector3 position;
        engine::Quaternion rotation;
    };
    engine::Engine eng;
    std::shared_ptr<Puzzle::UnitList> player = std::make_shared<Puzzle::UnitList>();
    std::shared_ptr<Puzzle::UnitList> enemy = std::make_shared<Puzzle::UnitList>();
    std::vector<Standing> standing;

    explicit UnitsOnly(int perSide) {
        engine::Debug::SetStderrEnabled(false);
        engine::Random::InitState(3);
        RegisterGameTemplates();
        Scenes::BuildUnitManager();
        while (!Puzzle::UnitManager::Instance()->IsLoadSuccess()) eng.Frame(1.0 / 60.0);
        auto* playerBars =
            engine::GameObject::Create("PlayerHealthBarManager")->AddComponent<engine::HealthBarManager>();
        auto* enemyBars = engine::GameObject::Create("EnemyHealthBarManager")->AddComponent<engine::HealthBarManager>();
        for (Team team : {Team::Player, Team::Enemy}) {
            const float side = team == Team::Player ? -1.0f : 1.0f;
            for (int cell = 0; cell < perSide; ++cell) {
                const int row = cell / 5;
                const Race race = row % 3 < 2 ? Race::Melee : Race::Ranger;
                const int level = (cell * 7 + (team == Team::Player ? 0 : 3)) % 9;
                const Vector3 at(static_cast<float>(cell % 5) - 2.0f, 0,
                                 side * (2.0f + 1.5f * static_cast<float>(row)));
                Create(level, race, at, team, team == Team::Player ? playerBars : enemyBars);
            }
        }
        for (auto* list : {player.get(), enemy.get()})
            for (const auto& ref : *list) {
                ref->UpdateEnemiesList(ref->team == Team::Player ? enemy : player);
                ref->EnableAI();
            }
        eng.RunFrames(240);
    }

    void Create(int level, Race race, const Vector3& at, Team team, engine::HealthBarManager* bars) {
        auto* catalogue = Puzzle::UnitManager::Instance();
        engine::GameObject* go = engine::Instantiate(catalogue->GetUnit(level, race)->gameObject());
        go->SetTag(Puzzle::Entity::TeamTag(team));
        go->transform().SetPosition(at);
        go->transform().SetLocalScale(Vector3(1 + 0.05f * static_cast<float>(level)));
        if (team == Team::Enemy) go->transform().SetEulerAngles({0, 180, 0});
        Unit* unit = go->GetComponent<Unit>();
        unit->team = team;
        unit->SetStat(catalogue->GetUnitStat(level, race));
        unit->stat->health = 1'000'000'000;
        unit->RequestAHealthbar(bars);
        (team == Team::Player ? player : enemy)->emplace_back(unit);
        standing.push_back({unit, at, go->transform().rotation()});
    }

    void Regroup() {
        for (const Standing& s : standing)
            if (s.unit) s.unit->transform().SetPositionAndRotation(s.position, s.rotation);
    }
};

void BM_UnitsOnlyBattleFrame(benchmark::State& state) {
    UnitsOnly battle(static_cast<int>(state.range(0)));
    battle.Regroup();
    battle.eng.RunFrames(kRegroupFrames);
    bench::TraceAllocationsFromEnv();
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        if (frames % kRegroupFrames == 0) {
            state.PauseTiming();
            battle.Regroup();
            state.ResumeTiming();
        }
        allocations += bench::AllocationsDuring([&] { battle.eng.Frame(1.0 / 60.0); });
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_UnitsOnlyBattleFrame)->Arg(15)->Arg(120)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
