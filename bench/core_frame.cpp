// One headless frame with 1,000 active components, each running Update and holding
// one routine that waits (a WaitForSeconds that never ends in the measured span).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

// Times whole engine frames over 1,000 components, first with routines that stay parked, then with
// routines that wake every frame. Each component launches its routine from Start and does a little
// work in Update. The routines loop without end, so none finishes while frames are being timed.
struct Worker : engine::ComponentOf<Worker> {
    float accumulated = 0;
    void Start() override { StartCoroutine(Tick()); }
    void Update() override { accumulated += engine::Time::deltaTime(); }
    engine::Routine Tick() {
        // A million seconds is 60 million frames at 1/60 s, so the routine is waiting, not
        // resuming, throughout the timing.
        for (;;) co_await engine::WaitForSeconds(1e6f);
    }
};

void BM_HeadlessFrame1000Components(benchmark::State& state) {
    engine::Engine eng;
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("Worker")->AddComponent<Worker>();
    eng.RunFrames(2);
    for (auto _ : state) eng.Frame(1.0 / 60.0);
    state.counters["routines"] = static_cast<double>(eng.routines().activeCount());
}
BENCHMARK(BM_HeadlessFrame1000Components)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame1000ComponentsNextFrameRoutines(benchmark::State& state) {
    struct Looper : engine::ComponentOf<Looper> {
        int n = 0;
        void Start() override { StartCoroutine(Loop()); }
        void Update() override { ++n; }
        engine::Routine Loop() {
            for (;;) co_await engine::NextFrame{};
        }
    };
    engine::Engine eng;
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("Looper")->AddComponent<Looper>();
    // Lets Start run and the routines reach their first wait before timing begins.
    eng.RunFrames(2);
    for (auto _ : state) eng.Frame(1.0 / 60.0);
}
BENCHMARK(BM_HeadlessFrame1000ComponentsNextFrameRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
