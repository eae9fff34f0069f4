// Shared variables: binding by name, sharing between tasks, access from outside,
// type checks, copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ai/behavior_tree.h"
#include "engine/ai/blackboard.h"
#include "engine/ai/sequence.h"
#include "engine/ai/shared_variable.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "probe_task.h"

using namespace engine;
using namespace engine::ai;
using kestrel::test::AddToCounter;
using kestrel::test::Probe;
using kestrel::test::Standalone;

namespace {

// A null name leaves the counter unnamed, so that task adds to a value held by its own field. The
// name has to be set here, before a tree takes the task and binds its fields.
std::unique_ptr<AddToCounter> Adder(const char* variable, int amount) {
    auto t = std::make_unique<AddToCounter>();
    if (variable) t->counter.SetName(variable);
    t->amount = amount;
    return t;
}

class VariableTest : public ::testing::Test {
protected:
    // The tests provoke errors on purpose, so stderr output is turned off while the fixture lives
    // and turned back on in the destructor. LogCapture still sees the messages, as
    // TypesMustMatchExactly relies on.
    VariableTest() {
        kestrel::test::RegisterProbes();
        Debug::SetStderrEnabled(false);
    }
    ~VariableTest() override { Debug::SetStderrEnabled(true); }
    Engine eng;
};

TEST_F(VariableTest, TasksNamingTheSameVariableShareItAndOutsideCodeSeesIt) {
    auto* ai = GameObject::Create("Unit")->AddComponent<BehaviorTree>();
    AddToCounter* local = nullptr;
    // The factory captures by reference and runs later, during the first frame, so local must
    // still be in scope then and is null until it has run.
    ai->SetTreeFactory([&] {
        auto root = std::make_unique<Sequence>();
        root->AddChild(Adder("Count", 2));
        root->AddChild(Adder("Count", 3));
        // AddChild returns a reference to the stored child. Moving root out afterwards moves only
        // the owning pointer, so this address stays good for the checks below.
        local = static_cast<AddToCounter*>(&root->AddChild(Adder(nullptr, 100)));
        return std::unique_ptr<Task>(std::move(root));
    });
    EXPECT_TRUE(ai->SetVariable("Count", 10)) << "set before the tree exists";
    eng.RunFrames(1);
    // One frame runs both adders once on the shared variable: 10 + 2 + 3 = 15.
    EXPECT_EQ(ai->GetVariable<int>("Count"), 15);
    EXPECT_EQ(local->counter.Value(), 100) << "an unnamed field keeps a value of its own";
    EXPECT_FALSE(local->counter.IsBound());

    ai->SetVariable("Count", 0);
    // The sequence runs again on each frame, so two frames add 5 twice to the 0 just set, giving
    // 10. The write from outside is what the tasks read next.
    eng.RunFrames(2);
    EXPECT_EQ(ai->GetVariable<int>("Count"), 10);
}

TEST_F(VariableTest, AFieldNamingAMissingVariableCreatesItWithTheDefault) {
    Blackboard vars;
    auto tree = Standalone(Adder("Fresh", 4), &vars);
    // The variable exists, with the value 0, before the first tick: binding creates it, not the
    // task's first write.
    EXPECT_EQ(vars.Get<int>("Fresh"), 0);
    tree->Tick();
    EXPECT_EQ(vars.Get<int>("Fresh"), 4);
}

TEST_F(VariableTest, TypesMustMatchExactly) {
    LogCapture logs;
    Blackboard vars;
    ASSERT_TRUE(vars.Set("Count", 3));
    // A float is not converted to fit an Int variable. The call returns false, logs an error and
    // leaves the 3 in place.
    EXPECT_FALSE(vars.Set("Count", 1.5f));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "variable 'Count' holds Int, not Float"));
    EXPECT_EQ(vars.Get<int>("Count"), 3);
    // Reading with the wrong type gives nullopt, the same answer as for a name that does not
    // exist.
    EXPECT_EQ(vars.Get<float>("Count"), std::nullopt);
    EXPECT_EQ(vars.Get<int>("Missing"), std::nullopt);

    // A field bound to a variable of another type keeps its own value.
    ASSERT_TRUE(vars.Set("Label", "text"));
    auto adder = Adder("Label", 1);
    // Taken before the move, since adder is empty afterwards while the task itself stays where it
    // is.
    AddToCounter& task = *adder;
    auto tree = Standalone(std::move(adder), &vars);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "variable 'Label' holds String, not Int"));
    EXPECT_FALSE(task.counter.IsBound());
    tree->Tick();
    // The unbound field starts at 0 and gains 1, and the tick leaves the String variable alone.
    EXPECT_EQ(task.counter.Value(), 1);
    EXPECT_EQ(vars.Get<std::string>("Label"), "text");
}

TEST_F(VariableTest, ValuesAreStoredAsTheirVariableTypes) {
    Blackboard vars;
    auto* go = GameObject::Create("Target");
    vars.Set("Target", go);  // GameObject* -> Ref<GameObject>
    vars.Set("Where", Vector3(1, 2, 3));
    vars.Set("Name", "Hero");  // C string -> std::string
    vars.Set("Crowd", std::vector<Ref<GameObject>>{go, nullptr});
    EXPECT_EQ(vars.Get<Ref<GameObject>>("Target")->get(), go);
    EXPECT_EQ(vars.Get<Vector3>("Where"), Vector3(1, 2, 3));
    EXPECT_EQ(vars.Get<std::string>("Name"), "Hero");
    EXPECT_EQ(vars.Get<std::vector<Ref<GameObject>>>("Crowd")->size(), 2u);

    // The variable itself remains after this: the outer optional still holds a value, and only the
    // Ref inside it turns false.
    DestroyImmediate(go);
    EXPECT_FALSE(*vars.Get<Ref<GameObject>>("Target")) << "a destroyed target reads as none";
}

TEST_F(VariableTest, SharedVariableReadsAndWritesThroughItsBinding) {
    Blackboard vars;
    SharedGameObject field;
    auto* go = GameObject::Create("A");
    field = go;  // no name: its own value
    EXPECT_EQ(field.Value().get(), go);
    field.SetName("Target");
    // Binding creates "Target" empty and does not carry over the value the field held before, so
    // the field reads as none until it is assigned again.
    EXPECT_TRUE(vars.Bind(field));
    EXPECT_FALSE(field.Value()) << "bound: reads the tree's variable";
    field = go;
    EXPECT_EQ(vars.Get<Ref<GameObject>>("Target")->get(), go);
    SharedFloat speed = 2.5f;
    EXPECT_EQ(speed.Value(), 2.5f);
}

TEST_F(VariableTest, ReferencesIntoACopiedObjectFollowTheCopy) {
    GameObject* tmpl = GameObject::CreateTemplate("Unit");
    // A child of the template, so Instantiate copies it too; "Outside" has no such parent and is
    // not copied.
    GameObject* muzzle = GameObject::Create("Muzzle", &tmpl->transform());
    GameObject* outside = GameObject::Create("Outside");
    auto* ai = tmpl->AddComponent<BehaviorTree>();
    ai->SetVariable("Muzzle", muzzle);
    ai->SetVariable("Other", outside);
    ai->SetVariable("Both", std::vector<Ref<GameObject>>{muzzle, outside});

    GameObject* copy = Instantiate(tmpl);
    auto* copied = copy->GetComponent<BehaviorTree>();
    GameObject* copiedMuzzle = copy->transform().Find("Muzzle")->gameObject();
    // Compared with the muzzle found under the copy itself, which shows that the reference was
    // redirected and not just kept. The list below shows the same for each element on its own.
    EXPECT_EQ(copied->GetVariable<Ref<GameObject>>("Muzzle")->get(), copiedMuzzle);
    EXPECT_EQ(copied->GetVariable<Ref<GameObject>>("Other")->get(), outside);
    auto both = *copied->GetVariable<std::vector<Ref<GameObject>>>("Both");
    EXPECT_EQ(both[0].get(), copiedMuzzle);
    EXPECT_EQ(both[1].get(), outside);
    EXPECT_EQ(ai->GetVariable<Ref<GameObject>>("Muzzle")->get(), muzzle) << "the original is untouched";
}

}  // namespace
