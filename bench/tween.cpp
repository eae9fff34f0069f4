// Tween stepping cost: 1,000 move tweens alive at once, as a busy battle scene may have.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

using namespace engine;

// Counts heap allocations, so the benchmarks can show that running tweens allocate nothing.
namespace {
long long g_allocations = 0;
}  // namespace

// Out of line, so that the compiler does not pair the inlined free with a built-in new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kTweens = 1000;
constexpr float kStep = 1.0f / 60.0f;

// Endless yoyo moves, so every tween stays active however long the benchmark runs.
std::vector<Transform*> MakeMovers(int count) {
    std::vector<Transform*> movers;
    movers.reserve(count);
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("Mover")->transform();
        t.SetPosition({static_cast<float>(i), 0, 0});
        Tweens::Move(t, {static_cast<float>(i), 5, 3}, 0.5f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
        movers.push_back(&t);
    }
    return movers;
}

// The tween step alone: what one frame's FramePhase::Tweens costs.
void BM_TweenStep1000Moves(benchmark::State& state) {
    Engine eng;
    MakeMovers(kTweens);
    TweenManager& tweens = TweenManager::Get();
    eng.RunFrames(2);  // past the start of every tween
    const long long before = g_allocations;
    for (auto _ : state) tweens.Step(kStep, kStep);
    state.counters["tweens"] = Tweens::ActiveCount();
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenStep1000Moves);

// A whole headless frame with the same tweens (objects have no components).
void BM_Frame1000Moves(benchmark::State& state) {
    Engine eng;
    MakeMovers(kTweens);
    eng.RunFrames(2);
    for (auto _ : state) eng.Frame(kStep);
}
BENCHMARK(BM_Frame1000Moves);

// Making, finishing and reusing tween slots: 100 short moves started each frame.
void BM_TweenChurn100PerFrame(benchmark::State& state) {
    Engine eng;
    std::vector<Transform*> movers = MakeMovers(0);
    for (int i = 0; i < 100; ++i) movers.push_back(&GameObject::Create("Churn")->transform());
    TweenManager& tweens = TweenManager::Get();
    for (Transform* t : movers) Tweens::MoveY(*t, 1, kStep);  // the slots exist from here on
    tweens.Step(kStep, kStep);
    const long long before = g_allocations;
    for (auto _ : state) {
        for (Transform* t : movers) Tweens::MoveY(*t, 1, kStep);
        tweens.Step(kStep, kStep);  // each completes and frees its slot
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenChurn100PerFrame);

}  // namespace
