// A leaf task written the way a game writes one, run from an asset.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ai/behavior_tree.h"
#include "engine/ai/conditional.h"
#include "engine/ai/task_registry.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "probe_task.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using namespace engine::ai;

namespace {

// Finds the first object tagged "Enemy" within `range`; without one, tells the tree
// the fight is over.
class FindTarget : public Conditional {
public:
    // The asset binds this to the variable "Target", so assigning it in OnUpdate also changes what
    // the rest of the tree and outside code read.
    SharedGameObject target;
    float range = 10;

protected:
    TaskStatus OnUpdate() override {
        // Cleared before the search, so a target found on an earlier tick does not remain when no
        // enemy is in range now.
        target = nullptr;
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy")) {
            if (glm::distance(enemy->transform().position(), transform()->position()) <= range) {
                target = enemy;
                break;
            }
        }
        // Sent before the failure is returned. The selector then moves to its second branch in the
        // same tick, where HasReceivedEvent finds the event.
        if (!target.Value()) Owner()->SendEvent("Complete");
        return target.Value() ? TaskStatus::Success : TaskStatus::Failure;
    }
};

constexpr const char* kHunt = R"({
  "variables": { "Target": { "type": "GameObject" } },
  "root": { "type": "Selector", "children": [
    { "type": "FindTarget", "target": { "var": "Target" }, "range": 5 },
    { "type": "Sequence", "children": [
      { "type": "HasReceivedEvent", "eventName": "Complete" },
      { "type": "Probe", "name": "celebrate" } ] } ] }
})";

TEST(ExampleTest, AGameLeafRunsFromAnAssetAndEndsTheFightWithAnEvent) {
    kestrel::test::RegisterProbes();
    // The names must match the asset's "type" and field keys, and the task types are registered
    // before the first frame builds the tree from them.
    TaskRegistry::Register<FindTarget>("FindTarget")
        .Field("target", &FindTarget::target)
        .Field("range", &FindTarget::range);
    kestrel::test::TempDir dir;
    // The content root is global, so the old one is kept and put back at the end.
    const std::filesystem::path savedRoot = Resources::Root();
    Resources::SetRoot(dir.path());
    kestrel::test::WriteFile(dir / "Hunt.json", kHunt);

    Engine eng;
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->SetTag("Enemy");
    enemy->transform().SetPosition({0, 0, 3});
    auto* ai = GameObject::Create("Hunter")->AddComponent<BehaviorTree>();
    ai->SetAssetName("Hunt");

    eng.RunFrames(1);
    EXPECT_EQ(ai->GetVariable<Ref<GameObject>>("Target")->get(), enemy);
    EXPECT_EQ(ai->FindTask<kestrel::test::Probe>("celebrate")->starts, 0);

    // Moves the enemy from 3, within the asset's range of 5, to 8, which is outside it.
    enemy->transform().SetPosition({0, 0, 8});
    eng.RunFrames(1);
    // The star unwraps the optional; the Ref inside it is what must be empty.
    EXPECT_FALSE(*ai->GetVariable<Ref<GameObject>>("Target"));
    EXPECT_EQ(ai->FindTask<kestrel::test::Probe>("celebrate")->starts, 1);
    Resources::SetRoot(savedRoot);
}

}  // namespace
