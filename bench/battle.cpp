// One frame of a 15 versus 15 battle in full swing: melee units walking into range and
// striking, rangers shooting pooled shots, health bars following, effects in the pool.
//
// Reports ns per frame and the heap allocations made during the measured frames
// (counted by the replaced global operator new below): once the battle runs, a frame
// should allocate nothing. Every unit has health enough never to die, and every ten
// seconds (outside the timing) both teams go back to their cells, so the measured frames
// always hold walking, striking and shots in flight.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/health_bar_manager.h"
#include "game/battlefield/projectile.h"
#include "game/battlefield/unit.h"
#include "game/battlefield/unit_manager.h"
#include "game/scenes/unit_templates.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// g++ pairs new expressions with the built-in allocator and flags free() here, not
// seeing that operator new above hands out malloc'd memory.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::Vector3;
using Puzzle::Unit;
using Puzzle::Entity::Race;
using Puzzle::Entity::Team;

struct Battle {
    engine::Engine eng;
    std::shared_ptr<Puzzle::UnitList> player = std::make_shared<Puzzle::UnitList>();
    std::shared_ptr<Puzzle::UnitList> enemy = std::make_shared<Puzzle::UnitList>();
    struct Start {
        engine::Ref<Unit> unit;
        Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Start> starts;
    long long hits = 0;

    Battle() {
        engine::Debug::SetStderrEnabled(false);
        engine::Random::InitState(3);
        Scenes::BuildUnitManager();
        while (!Puzzle::UnitManager::Instance()->IsLoadSuccess()) eng.Frame(1.0 / 60.0);
        auto* playerBars = engine::GameObject::Create("PlayerHealthBarManager")->AddComponent<engine::HealthBarManager>();
        auto* enemyBars = engine::GameObject::Create("EnemyHealthBarManager")->AddComponent<engine::HealthBarManager>();
        // Three rows of five a side: melee in the two front rows, rangers behind.
        for (Team team : {Team::Player, Team::Enemy}) {
            const float side = team == Team::Player ? -1.0f : 1.0f;
            for (int cell = 0; cell < 15; ++cell) {
                const int row = cell / 5;
                const Race race = row < 2 ? Race::Melee : Race::Ranger;
                const int level = (cell * 7 + (team == Team::Player ? 0 : 3)) % 9;
                const Vector3 at(static_cast<float>(cell % 5) - 2.0f, 0, side * (2.0f + 1.5f * static_cast<float>(row)));
                Create(level, race, at, team, team == Team::Player ? playerBars : enemyBars);
            }
        }
        for (auto* list : {player.get(), enemy.get()})
            for (const auto& ref : *list) {
                ref->UpdateEnemiesList(ref->team == Team::Player ? enemy : player);
                ref->OnHit = [this](Unit*, Unit*) { ++hits; };
                ref->EnableAI();
            }
        // Into full swing: the front lines meet, the first shots fly.
        eng.RunFrames(240);
    }

    void Create(int level, Race race, const Vector3& at, Team team, engine::HealthBarManager* bars) {
        auto* catalogue = Puzzle::UnitManager::Instance();
        Unit* tpl = catalogue->GetUnit(level, race);
        engine::GameObject* go = engine::Instantiate(tpl->gameObject());
        go->SetTag(Puzzle::Entity::TeamTag(team));
        go->transform().SetPosition(at);
        go->transform().SetLocalScale(Vector3(1 + 0.05f * static_cast<float>(level)));
        if (team == Team::Enemy) go->transform().SetEulerAngles({0, 180, 0});
        Unit* unit = go->GetComponent<Unit>();
        unit->team = team;
        unit->SetStat(catalogue->GetUnitStat(level, race));
        unit->stat->health = 1000000000;  // nobody falls: the battle stays in full swing
        unit->RequestAHealthbar(bars);
        (team == Team::Player ? player : enemy)->emplace_back(unit);
        starts.push_back({unit, at, go->transform().rotation()});
    }

    // Everyone back to their cells; they walk again from the next frame.
    void Regroup() {
        for (const Start& s : starts)
            if (s.unit) s.unit->transform().SetPositionAndRotation(s.position, s.rotation);
    }

    int ShotsInFlight() const {
        int n = 0;
        for (auto* shot : engine::FindObjectsOfType<Puzzle::Projectile>()) n += shot->gameObject()->activeInHierarchy();
        return n;
    }
    int Walking() const {
        int n = 0;
        for (const Start& s : starts) n += s.unit && s.unit->IsMoving();
        return n;
    }
};

void BM_BattleFrame(benchmark::State& state) {
    const long long startAllocations = g_allocations.load();
    Battle battle;
    const long long setupAllocations = g_allocations.load() - startAllocations;
    // One regroup cycle outside the timing, so every pool and list has reached its size.
    battle.Regroup();
    battle.eng.RunFrames(600);

    long long frames = 0, allocations = 0, shots = 0, walking = 0;
    const long long hitsBefore = battle.hits;
    for (auto _ : state) {
        if (frames % 600 == 0 && frames > 0) {
            state.PauseTiming();
            battle.Regroup();
            state.ResumeTiming();
        }
        const long long before = g_allocations.load(std::memory_order_relaxed);
        battle.eng.Frame(1.0 / 60.0);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++frames;
        if (frames % 30 == 0) {
            state.PauseTiming();
            shots += battle.ShotsInFlight();
            walking += battle.Walking();
            state.ResumeTiming();
        }
    }
    const double samples = static_cast<double>(std::max<long long>(frames / 30, 1));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs_total"] = static_cast<double>(allocations);
    // Proof that the counter counts: building the battle allocates plenty.
    state.counters["allocs_setup"] = static_cast<double>(setupAllocations);
    state.counters["shots_in_flight"] = static_cast<double>(shots) / samples;
    state.counters["units_walking"] = static_cast<double>(walking) / samples;
    state.counters["hits_per_frame"] = static_cast<double>(battle.hits - hitsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
