// Tree assets read from content: building, fields, variables, and every way an asset
// can be unusable.
#include "engine/ai/tree_asset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ai/behavior_tree.h"
#include "engine/ai/parallel.h"
#include "engine/ai/repeater.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "probe_task.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using namespace engine::ai;
using kestrel::test::AddToCounter;
using kestrel::test::Probe;
using kestrel::test::WriteFile;

namespace {

// Each round takes two ticks because "wait" is Running once. "add" runs on the first tick of a
// round, so Count goes from 5 to 8 and then to 11.
constexpr const char* kValidTree = R"({
  "description": "two rounds of counting",
  "variables": {
    "Count":  { "type": "Int", "value": 5 },
    "Speed":  { "type": "Float", "value": 2.5 },
    "Target": { "type": "GameObject" },
    "Spot":   { "type": "Vector3", "value": [1, 2, 3] }
  },
  "root": {
    "type": "Repeater", "name": "loop", "count": 2,
    "child": {
      "type": "Sequence",
      "children": [
        { "type": "AddToCounter", "name": "add", "counter": { "var": "Count" }, "amount": 3 },
        { "type": "AddToCounter", "name": "own", "counter": 40 },
        { "type": "Probe", "name": "wait", "runTicks": 1, "result": "Success" },
        { "type": "Parallel", "successPolicy": "One", "children": [ { "type": "Probe", "name": "fast" } ] }
      ]
    }
  }
})";

class TreeAssetTest : public ::testing::Test {
protected:
    // The old root is read in the initialiser list, before the body replaces it. The probes are
    // registered first because assets refer to them by type name.
    TreeAssetTest() : savedRoot_(Resources::Root()) {
        kestrel::test::RegisterProbes();
        Resources::SetRoot(dir_.path());
        Debug::SetStderrEnabled(false);
    }
    // The body runs before dir_ is destroyed, so the content root is switched back while the
    // temporary directory still exists.
    ~TreeAssetTest() override {
        Resources::SetRoot(savedRoot_);
        Debug::SetStderrEnabled(true);
    }
    // Takes the name without its extension, the same form that SetAssetName and Load are given.
    void Write(const std::string& name, const std::string& text) { WriteFile(dir_ / (name + ".json"), text); }

    kestrel::test::TempDir dir_;
    std::filesystem::path savedRoot_;
    Engine eng;
};

TEST_F(TreeAssetTest, AValidAssetBuildsTheTreeWithItsFieldsAndVariables) {
    std::filesystem::create_directories(dir_ / "Trees");
    Write("Trees/Counting", kValidTree);
    auto* ai = GameObject::Create("Unit")->AddComponent<BehaviorTree>();
    ai->SetAssetName("Trees/Counting");
    int completions = 0;
    ai->OnBehaviorEnd = [&](BehaviorTree&, TaskStatus r) {
        EXPECT_EQ(r, TaskStatus::Success);
        ++completions;
    };
    eng.RunFrames(1);

    ASSERT_NE(ai->root(), nullptr);
    // Counts every node at any depth: the repeater, the sequence, its four children and the probe
    // inside the parallel.
    EXPECT_EQ(ai->asset()->nodeCount(), 7u);
    EXPECT_EQ(ai->FindTask<Repeater>("loop")->count, 2);
    EXPECT_EQ(ai->FindTask<AddToCounter>("add")->amount, 3);
    // The literal 40 plus the default amount of 1. This counter is bound to no variable, so Count
    // is not affected.
    EXPECT_EQ(ai->FindTask<AddToCounter>("own")->counter.Value(), 41) << "a literal is the field's own value";
    EXPECT_EQ(ai->FindTask<Probe>("wait")->runTicks, 1);
    // The node has no "name" in the asset, so it is found under its type name.
    EXPECT_EQ(ai->FindTask<Parallel>("Parallel")->successPolicy, Parallel::Policy::RequireOne);
    EXPECT_EQ(ai->FindTask<Probe>("fast")->result, TaskStatus::Success);

    // 5 plus the 3 from "add". Only the first tick has run, and the sequence is now held up by
    // "wait".
    EXPECT_EQ(ai->GetVariable<int>("Count"), 8);
    EXPECT_EQ(ai->GetVariable<float>("Speed"), 2.5f);
    EXPECT_EQ(ai->GetVariable<Vector3>("Spot"), Vector3(1, 2, 3));
    // A variable declared without a value exists but holds an empty reference, so the optional and
    // the reference are checked separately.
    ASSERT_TRUE(ai->GetVariable<Ref<GameObject>>("Target").has_value());
    EXPECT_FALSE(*ai->GetVariable<Ref<GameObject>>("Target"));

    // Tick 2 ends the first round, tick 3 begins the second and adds 3 again, and tick 4 ends it
    // and with it the tree.
    eng.RunFrames(3);
    EXPECT_EQ(completions, 1) << "two rounds of two ticks each";
    EXPECT_EQ(ai->GetVariable<int>("Count"), 11);
}

TEST_F(TreeAssetTest, ValuesSetFromOutsideWinOverDeclaredDefaults) {
    Write("Counting", kValidTree);
    auto* ai = GameObject::Create("Unit")->AddComponent<BehaviorTree>();
    ai->SetAssetName("Counting");
    // Set before the first frame. The 3 added on the first tick then gives 103; had the declared
    // default replaced the value, it would give 8.
    ai->SetVariable("Count", 100);
    eng.RunFrames(1);
    EXPECT_EQ(ai->GetVariable<int>("Count"), 103);
}

TEST_F(TreeAssetTest, OneLoadedAssetServesManyRunnersEachWithItsOwnTasks) {
    Write("Counting", kValidTree);
    auto asset = TreeAsset::Load("Counting");
    ASSERT_NE(asset, nullptr);
    auto* a = GameObject::Create("A")->AddComponent<BehaviorTree>();
    auto* b = GameObject::Create("B")->AddComponent<BehaviorTree>();
    a->SetAsset(asset);
    b->SetAsset(asset);
    EXPECT_EQ(a->GetVariable<int>("Count"), 5) << "declared as soon as the asset is given";
    // Both runners stand at 8 after this frame. b is then set to 0, and the second round on the
    // third frame adds 3 to each, giving 11 and 3. Shared variables would have made the two equal.
    eng.RunFrames(1);
    b->SetVariable("Count", 0);
    eng.RunFrames(2);
    EXPECT_EQ(a->GetVariable<int>("Count"), 11);
    EXPECT_EQ(b->GetVariable<int>("Count"), 3);
    EXPECT_NE(a->FindTask<Probe>("wait"), b->FindTask<Probe>("wait"));
}

// Wraps a probe in depth inverters, collecting the closing braces separately so that they match
// the opening ones. The text is valid JSON at any depth, so only the depth limit can reject it.
std::string Nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"type": "Inverter", "child": )";
        close += "}";
    }
    return R"({"root": )" + open + R"({"type": "Probe"})" + close + "}";
}

struct BadAsset {
    std::string text;
    std::string error;  // a fragment of the logged error
};

TEST_F(TreeAssetTest, UnusableAssetsAreLoggedErrorsAndMakeNoTree) {
    // The fragments also pin down where the error is reported: child indexes count from zero, so
    // children[1] is the second child. The count of 3000000000 is a whole number but exceeds the
    // 2147483647 that a 32-bit int can hold.
    const BadAsset cases[] = {
        {R"({ "root": )", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {"{}", "no \"root\" node"},
        {R"({"root": {"type": "Probe"}, "extra": 1})", "unknown key 'extra'"},
        {R"({"root": {"name": "x"}})", "root: a node needs a \"type\""},
        {R"({"root": {"type": "Sequence", "children": [{"type": "Probe"}, {"type": "Nope"}]}})",
         "root.children[1]: unknown task type 'Nope'"},
        {R"({"root": {"type": "Probe", "speed": 1}})", "root (Probe): unknown field 'speed'"},
        {R"({"root": {"type": "Probe", "runTicks": "two"}})", "field 'runTicks' expects a whole number"},
        {R"({"root": {"type": "Probe", "runTicks": 1.5}})", "field 'runTicks' expects a whole number"},
        {R"({"root": {"type": "Repeater", "count": 3000000000, "child": {"type": "Probe"}}})", "out of range"},
        {R"({"root": {"type": "Probe", "result": "Maybe"}})", "field 'result' expects one of \"Success\""},
        {R"({"root": {"type": "Repeater", "repeatForever": 1, "child": {"type": "Probe"}}})", "expects true or false"},
        {R"({"root": {"type": "Probe", "children": []}})", "only composites have \"children\""},
        {R"({"root": {"type": "Sequence", "children": {}}})", "\"children\" must be an array"},
        {R"({"root": {"type": "Sequence", "child": {"type": "Probe"}}})", "only decorators have a \"child\""},
        {R"({"root": {"type": "Inverter"}})", "a decorator needs a \"child\""},
        {R"({"root": {"type": "Inverter", "child": {"type": "Nope"}}})", "root.child: unknown task type 'Nope'"},
        {R"({"variables": {"X": {"type": "Banana"}}, "root": {"type": "Probe"}})", "unknown variable type 'Banana'"},
        {R"({"variables": {"X": {"type": "Int", "value": "5"}}, "root": {"type": "Probe"}})",
         "variable 'X': value expects an integer"},
        {R"({"variables": {"X": {"type": "Int", "default": 5}}, "root": {"type": "Probe"}})",
         "variable 'X': unknown key 'default'"},
        {R"({"variables": {"T": {"type": "GameObject", "value": 3}}, "root": {"type": "Probe"}})", "must be null"},
        {R"({"variables": {"X": {"type": "String"}}, "root": {"type": "AddToCounter", "counter": {"var": "X"}}})",
         "field 'counter' needs Int but variable 'X' holds String"},
        {R"({"root": {"type": "AddToCounter", "counter": {"name": "X"}}})", "expects a value or {\"var\""},
        {R"({"root": {"type": "AddToCounter", "counter": "X"}})", "field 'counter' expects an integer"},
        {Nested(70), "nested deeper than 64"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each row gets its own file name, so a row cannot pick up another row's asset, and the
        // name can be looked for in the message.
        const std::string name = "bad_" + std::to_string(n++);
        Write(name, c.text);
        // Created anew for each row, so the count below covers this load alone.
        LogCapture logs;
        EXPECT_EQ(TreeAsset::Load(name), nullptr) << c.error;
        // Exactly one error is expected: loading reports a single problem and does not add
        // follow-up messages.
        EXPECT_EQ(logs.Count(LogLevel::Error), 1) << c.error;
        EXPECT_TRUE(logs.Contains(LogLevel::Error, c.error))
            << c.error << "\n got: " << (logs.lines().empty() ? "" : logs.lines()[0].text);
        EXPECT_TRUE(logs.Contains(LogLevel::Error, name)) << "the message names the asset";
    }
    // Parses without a file. Sixty inverters and the probe stay under the limit of 64 that the
    // last row exceeds.
    EXPECT_TRUE(TreeAsset::Parse(Json::parse(Nested(60)), "deep").ok()) << "deep but allowed";
}

TEST_F(TreeAssetTest, ARunnerWithAnUnusableAssetLogsOnceAndRunsNothing) {
    Write("Broken", R"({"root": {"type": "Nope"}})");
    // Three ways to fail: a file with an unknown task type, a name with no file behind it, and a
    // path that climbs out of the content root.
    const char* names[] = {"Broken", "Missing", "../outside"};
    for (const char* name : names) {
        LogCapture logs;
        auto* ai = GameObject::Create("Unit")->AddComponent<BehaviorTree>();
        ai->SetAssetName(name);
        // Five frames but one error, so the runner must not try the same unusable asset again on
        // every frame.
        eng.RunFrames(5);
        EXPECT_EQ(ai->root(), nullptr) << name;
        EXPECT_EQ(logs.Count(LogLevel::Error), 1) << name;
        EXPECT_TRUE(logs.Contains(LogLevel::Error, "tree")) << name;

        // A usable source later runs normally.
        Write("Good", R"({"root": {"type": "Probe", "name": "p", "result": "Running"}})");
        // The unit stays in the scene while the next names are tried. With a working tree it adds
        // no errors to their counts.
        ai->SetAssetName("Good");
        eng.RunFrames(2);
        ASSERT_NE(ai->FindTask<Probe>("p"), nullptr) << name;
        // The probe's result is Running, so the tree does not finish and each of the two frames
        // gives one update.
        EXPECT_EQ(ai->FindTask<Probe>("p")->updates, 2) << name;
    }
}

}  // namespace
