// One battle frame's physics queries: 30 units each test an oriented range box and cast
// a look-ahead ray against 30 unit colliders (boxes, spheres, capsules, turned).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/geometry.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// Times collision queries at three depths: query calls against a standing or moving field, whole
// engine frames with triggers, and the bare box-box test. Battlefield owns an engine and fills it
// with colliders on one layer. The first two benchmarks call QueryFrame on it, while the trigger
// benchmark only moves its units and steps the engine. The box-box benchmark needs no engine and
// feeds prepared boxes straight to the geometry functions.
struct Battlefield {
    Engine eng;
    std::vector<GameObject*> units;
    int unitMask = 0;

    explicit Battlefield(int count) {
        // The layer is registered before GetMask looks it up by name; the queries reach the units
        // through that mask.
        const int layer = LayerMask::AddLayer("Unit");
        unitMask = LayerMask::GetMask({"Unit"});
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("unit");
            go->SetLayer(layer);
            // Five to a row, 1.5 apart: unit 7 is column 2, row 1, so it stands at x 0, z -2.5.
            const int column = i % 5, row = i / 5;
            const float x = static_cast<float>(column) * 1.5f - 3;
            const float z = static_cast<float>(row) * 1.5f - 4;
            go->transform().SetPosition({x, 0.5f, z});
            // Units from 15 on are turned about, so their look-ahead rays point the opposite way.
            go->transform().SetEulerAngles({0, (i / 15) ? 180.0f : 0.0f, 0});
            switch (i % 3) {
                case 0: go->AddComponent<BoxCollider>()->SetSize({0.8f, 1, 0.8f}); break;
                case 1: go->AddComponent<SphereCollider>()->SetRadius(0.45f); break;
                default: go->AddComponent<CapsuleCollider>()->SetRadius(0.35f); break;
            }
            units.push_back(go);
        }
    }

    int QueryFrame() {
        std::array<Collider*, 10> results{};
        int found = 0;
        for (GameObject* u : units) {
            const Transform& t = u->transform();
            // The box is centred on the querying unit, whose own layer is in the mask, so the
            // count is not limited to neighbours.
            found += Physics::OverlapBoxNonAlloc(t.position(), {0.5f, 1, 1.5f}, results, t.rotation(), unitMask);
            RaycastHit hit;
            found += Physics::Raycast(t.position(), t.forward(), hit, 1.5f, unitMask) ? 1 : 0;
        }
        return found;
    }
};

// Units standing still: shapes stay cached.
void BM_QueriesPerFrame(benchmark::State& state) {
    Battlefield field(30);
    for (auto _ : state) benchmark::DoNotOptimize(field.QueryFrame());
    state.SetLabel("30 box overlaps + 30 rays, 30 colliders");
}
BENCHMARK(BM_QueriesPerFrame);

// Every unit moves each frame, so every cached shape is rebuilt once.
void BM_QueriesPerFrameAllMoving(benchmark::State& state) {
    Battlefield field(30);
    float step = 0;
    for (auto _ : state) {
        step += 0.001f;
        // Each unit creeps by 0.001, and about every thousandth pass steps back by 1, so the field
        // stays in place however many iterations run.
        for (GameObject* u : field.units) u->transform().Translate({0, 0, step > 1 ? -1.0f : 0.001f});
        if (step > 1) step = 0;
        benchmark::DoNotOptimize(field.QueryFrame());
    }
}
BENCHMARK(BM_QueriesPerFrameAllMoving);

// A whole engine frame with 60 colliders, a third of them triggers, all moving.
void BM_TriggerStep60(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    Battlefield field(60);
    // Every third unit is one of the box colliders, which makes 20 triggers out of 60.
    for (size_t i = 0; i < field.units.size(); i += 3) field.units[i]->GetComponent<Collider>()->SetIsTrigger(true);
    float phase = 0;
    for (auto _ : state) {
        phase = phase > 6 ? 0 : phase + 0.05f;
        for (size_t i = 0; i < field.units.size(); ++i) {
            const size_t column = i % 10, row = i / 10;
            // Odd and even columns slide in opposite directions, so neighbours keep meeting and
            // parting. At phase 3, columns 1 and 2 both reach x -4.2.
            field.units[i]->transform().SetPosition(
                {static_cast<float>(column) * 1.2f - 6 + (i % 2 ? phase : -phase) * 0.2f, 0.5f,
                 static_cast<float>(row) * 1.2f - 3});
        }
        field.eng.Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_TriggerStep60);

// The exact box-box test on pairs that overlap (what a melee unit's range box meets):
// every one of the fifteen axes is tested. The lane form against the one-axis form.
template <bool kLanes>
void BM_BoxBoxOverlapping(benchmark::State& state) {
    std::vector<geometry::OrientedBox> boxes;
    for (int i = 0; i < 64; ++i) {
        geometry::OrientedBox b;
        const Quaternion q = math::Euler(0, static_cast<float>(i) * 37.0f, 0);
        b.center = {static_cast<float>(i % 4) * 0.3f, 0.5f, static_cast<float>(i / 4 % 4) * 0.3f};
        for (int k = 0; k < 3; ++k) b.axis[k] = q * Vector3(k == 0, k == 1, k == 2);
        b.half = {0.5f, 1, 1.5f};
        boxes.push_back(b);
    }
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto& a = boxes[i % boxes.size()];
        // The two indices differ by 6i + 3, which is odd and so never a multiple of 64: no box is
        // tested against itself.
        const auto& b = boxes[(i * 7 + 3) % boxes.size()];
        hits += kLanes ? geometry::OverlapBoxBox(a, b) : geometry::OverlapBoxBoxScalar(a, b);
        ++i;
    }
    benchmark::DoNotOptimize(hits);
    // Centres can lie about 1.27 apart, more than two narrow halves together, so the share of real
    // overlaps is reported rather than assumed.
    state.counters["overlapping"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_BoxBoxOverlapping<false>)->Name("BM_BoxBoxOverlappingScalar");
BENCHMARK(BM_BoxBoxOverlapping<true>)->Name("BM_BoxBoxOverlappingLanes");

}  // namespace
