// 30 behaviour-tree runners, each ticking a tree of 9 nodes and depth 4, once per frame:
//
//   Repeater (forever)
//     Selector
//       Sequence [ IsLow (fails), Act ]          -- the branch a fighter usually skips
//       Sequence [ IsReady, Walk (runs 3 ticks), Act ]
//
// BM_AiFrame is a whole engine frame with the 30 runners; BM_EmptyFrame the same frame
// with 30 plain objects, so their difference is the trees' cost; BM_AiTicks calls the 30
// runners' Tick directly.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ai/action.h"
#include "engine/ai/behavior_tree.h"
#include "engine/ai/conditional.h"
#include "engine/ai/task_registry.h"
#include "engine/ai/tree_asset.h"
#include "engine/core/engine.h"

using namespace engine;
using namespace engine::ai;

namespace {

// Times 30 game objects in three ways: whole frames with trees, whole frames without, and direct
// ticks. The small task types here are the leaves of the tree. Asset registers them under the
// names used in the JSON and then parses it, and MakeRunners puts one tree component on each
// object, all given the same asset. The leaves exchange data through the tree's variables: Health
// is read, while Position and Count are written.
class IsAbove : public Conditional {
public:
    SharedFloat value;
    float threshold = 0;

protected:
    TaskStatus OnUpdate() override { return value.Value() > threshold ? TaskStatus::Success : TaskStatus::Failure; }
};

class Walk : public Action {
public:
    int ticks = 3;
    SharedVector3 position;

protected:
    // Refills the counter on each start, so the walk lasts its full length again whenever the
    // Repeater comes back to it.
    void OnStart() override { left_ = ticks; }
    TaskStatus OnUpdate() override {
        position = position.Value() + Vector3(0, 0, 0.1f);
        // With ticks = 3 the counter goes 3 to 2 (Running), 2 to 1 (Running), 1 to 0 (Success),
        // moving 0.3 along z in all. A value of 1 or less succeeds on the first tick.
        return --left_ > 0 ? TaskStatus::Running : TaskStatus::Success;
    }

private:
    int left_ = 0;
};

class Act : public Action {
public:
    SharedInt count;

protected:
    TaskStatus OnUpdate() override {
        count = count.Value() + 1;
        return TaskStatus::Success;
    }
};

// Health stays at 100, which fixes the path: 100 > 1000 fails, so the first Sequence stops before
// its Act, and 100 > 0 succeeds, so the Selector goes on to Walk and Act in the second.
constexpr const char* kTree = R"({
  "variables": {
    "Health": { "type": "Float", "value": 100 },
    "Position": { "type": "Vector3", "value": [0, 0, 0] },
    "Count": { "type": "Int" }
  },
  "root": { "type": "Repeater", "repeatForever": true, "child": {
    "type": "Selector", "children": [
      { "type": "Sequence", "children": [
          { "type": "IsAbove", "value": { "var": "Health" }, "threshold": 1000 },
          { "type": "Act", "count": { "var": "Count" } } ] },
      { "type": "Sequence", "children": [
          { "type": "IsAbove", "value": { "var": "Health" }, "threshold": 0 },
          { "type": "Walk", "ticks": 3, "position": { "var": "Position" } },
          { "type": "Act", "count": { "var": "Count" } } ] }
    ] } }
})";

constexpr int kRunners = 30;

std::shared_ptr<const TreeAsset> Asset() {
    // Registration has to come before the parse below, and the type and field names must match the
    // JSON keys exactly.
    TaskRegistry::Register<IsAbove>("IsAbove").Field("value", &IsAbove::value).Field("threshold", &IsAbove::threshold);
    TaskRegistry::Register<Walk>("Walk").Field("ticks", &Walk::ticks).Field("position", &Walk::position);
    TaskRegistry::Register<Act>("Act").Field("count", &Act::count);
    auto asset = TreeAsset::Parse(nlohmann::json::parse(kTree), "BenchTree");
    return asset ? asset.value() : nullptr;
}

std::vector<BehaviorTree*> MakeRunners(const std::shared_ptr<const TreeAsset>& asset) {
    std::vector<BehaviorTree*> out;
    for (int i = 0; i < kRunners; ++i) {
        auto* ai = GameObject::Create("Unit")->AddComponent<BehaviorTree>();
        ai->SetAsset(asset);
        out.push_back(ai);
    }
    return out;
}

void BM_AiFrame(benchmark::State& state) {
    Engine eng;
    auto asset = Asset();
    if (!asset) return state.SkipWithError("tree did not load");
    auto runners = MakeRunners(asset);
    // Work done in the first two frames, such as starting the components, stays out of the timed
    // loop.
    eng.RunFrames(2);
    for (auto _ : state) eng.Frame(1.0 / 60.0);
    state.counters["runners"] = kRunners;
    state.counters["nodes"] = static_cast<double>(asset->nodeCount());
}
BENCHMARK(BM_AiFrame);

void BM_EmptyFrame(benchmark::State& state) {
    Engine eng;
    for (int i = 0; i < kRunners; ++i) GameObject::Create("Unit");
    eng.RunFrames(2);
    for (auto _ : state) eng.Frame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

void BM_AiTicks(benchmark::State& state) {
    Engine eng;
    auto asset = Asset();
    if (!asset) return state.SkipWithError("tree did not load");
    auto runners = MakeRunners(asset);
    eng.RunFrames(2);
    // No engine frame runs inside this loop, so only the ticks are timed.
    for (auto _ : state)
        for (BehaviorTree* ai : runners) ai->Tick();
    benchmark::DoNotOptimize(runners.front()->GetVariable<int>("Count"));
}
BENCHMARK(BM_AiTicks);

}  // namespace
