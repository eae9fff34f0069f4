// Named events sent to a running tree, and HasReceivedEvent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ai/behavior_tree.h"
#include "engine/ai/has_received_event.h"
#include "engine/ai/selector.h"
#include "engine/ai/sequence.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "probe_task.h"

using namespace engine;
using namespace engine::ai;
using kestrel::test::Probe;

namespace {

constexpr auto S = TaskStatus::Success;
constexpr auto F = TaskStatus::Failure;

// The name lets a test look the task up in a tree; the event name is what it listens for.
std::unique_ptr<HasReceivedEvent> Heard(const char* eventName, const char* name = "heard") {
    auto t = std::make_unique<HasReceivedEvent>();
    t->eventName = eventName;
    t->SetName(name);
    return t;
}

class EventTest : public ::testing::Test {
protected:
    // Logging to stderr is a global setting, so the destructor turns it back on for the tests that
    // follow.
    EventTest() { Debug::SetStderrEnabled(false); }
    ~EventTest() override { Debug::SetStderrEnabled(true); }

    // A runner over `make()` that records the root's result on every tick.
    BehaviorTree* Run(BehaviorTree::TreeFactory make) {
        auto* ai = GameObject::Create("Unit")->AddComponent<BehaviorTree>();
        ai->SetTreeFactory(std::move(make));
        ai->OnBehaviorEnd = [this](BehaviorTree&, TaskStatus r) { results.push_back(r); };
        return ai;
    }

    // Declared before eng, so it is destroyed after it. The callback set in Run appends here, and
    // this order keeps the vector alive while the engine is torn down.
    std::vector<TaskStatus> results;
    Engine eng;
};

TEST_F(EventTest, HasReceivedEventSucceedsOncePerEvent) {
    BehaviorTree* ai = Run([] { return Heard("Complete"); });
    eng.RunFrames(1);
    ai->SendEvent("Other");
    eng.RunFrames(1);
    ai->SendEvent("Complete");
    eng.RunFrames(2);
    ai->SendEvent("Complete");
    ai->SendEvent("Complete");
    eng.RunFrames(2);
    // The single-task tree finishes and restarts every frame, giving one result per frame. Frame 1
    // has no event and frame 2 has one of another name. The third frame uses up the first
    // "Complete" and the fourth finds nothing, and the pair sent together gives the same S, F.
    EXPECT_EQ(results, (std::vector<TaskStatus>{F, F, S, F, S, F})) << "two events before one check count once";
}

// Selector[ busy (runs 3 ticks, then fails), heard ]: "heard" first starts on tick 4.
TEST_F(EventTest, AnEventNobodyListensToIsKeptUntilTheEndOfTheNextTick) {
    struct Case {
        int sentAfterFrame;  // 0: before the first tick
        TaskStatus heardOnTick4;
    };
    // An event sent after frame 2 is still kept during tick 3 but dropped at its end, so the task
    // that starts on tick 4 misses it. Sent after frame 3, it is still there on tick 4.
    const Case cases[] = {{0, F}, {1, F}, {2, F}, {3, S}};
    for (const auto& c : cases) {
        results.clear();
        BehaviorTree* ai = Run([] {
            auto root = std::make_unique<Selector>();
            root->AddChild<Probe>("busy", F, 3);
            root->AddChild(Heard("Complete"));
            return std::unique_ptr<Task>(std::move(root));
        });
        ai->restartWhenComplete = false;
        for (int frame = 0; frame < 4; ++frame) {
            if (frame == c.sentAfterFrame) ai->SendEvent("Complete");
            eng.RunFrames(1);
        }
        EXPECT_EQ(results, std::vector<TaskStatus>{c.heardOnTick4}) << "sent after frame " << c.sentAfterFrame;
        // Removes the unit before the next row, so that later frames run only the new runner.
        DestroyImmediate(ai->gameObject());
    }
}

// What a unit's tree does when no enemy is left: one task fails and sends "Complete",
// a sibling branch reacts in the same tick.
TEST_F(EventTest, ATaskSendingAnEventIsHeardByASiblingInTheSameTick) {
    // Filled in when the factory builds the tree. The lambda refers to this local, so the tree has
    // to be built before the test returns.
    Probe* celebrate = nullptr;
    Run([&] {
        auto root = std::make_unique<Selector>();
        // The probe calls onUpdate before it returns its result, so the event is already sent when
        // the selector sees the failure and moves to the sequence.
        root->AddChild<Probe>("seek", F).onUpdate = [](Probe& self) { self.Owner()->SendEvent("Complete"); };
        auto& end = root->AddChild<Sequence>();
        end.AddChild(Heard("Complete"));
        celebrate = &end.AddChild<Probe>("celebrate", S);
        return std::unique_ptr<Task>(std::move(root));
    });
    eng.RunFrames(1);
    EXPECT_EQ(results, std::vector<TaskStatus>{S});
    EXPECT_EQ(celebrate->updates, 1);
}

// Selector[ heard, busy (runs 4 ticks, then succeeds) ]: "heard" listens from tick 1 and
// is only ticked again on tick 6, long after the event.
TEST_F(EventTest, AListeningTaskHearsAnEventSentWhileOtherBranchesRun) {
    BehaviorTree* ai = Run([] {
        auto root = std::make_unique<Selector>();
        root->AddChild(Heard("Complete"));
        root->AddChild<Probe>("busy", S, 4);
        return std::unique_ptr<Task>(std::move(root));
    });
    eng.RunFrames(2);
    ai->SendEvent("Complete");
    // busy is Running on ticks 1 to 4 and succeeds on tick 5, which gives the first result. On
    // tick 6 the restarted selector checks "heard" first, and the event sent after tick 2 makes it
    // succeed before busy is started again.
    eng.RunFrames(4);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], S);
    EXPECT_EQ(ai->FindTask<Probe>("busy")->starts, 1) << "the second run was decided by the event";
}

TEST_F(EventTest, TheArgumentCanBeStoredInAVariable) {
    LogCapture logs;
    BehaviorTree* ai = Run([] {
        auto t = Heard("Hit");
        t->storeArgument = "Damage";
        return t;
    });
    // Storing an int fixes the variable's type, so 7 fits and the later string does not. The
    // misfit leaves the 7 in place and logs a warning.
    ai->SetVariable("Damage", 0);
    eng.RunFrames(1);
    ai->SendEvent("Hit", 7);
    eng.RunFrames(1);
    EXPECT_EQ(ai->GetVariable<int>("Damage"), 7);
    ai->SendEvent("Hit", std::string("lots"));
    eng.RunFrames(1);
    EXPECT_EQ(ai->GetVariable<int>("Damage"), 7);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "does not fit variable 'Damage'"));
    EXPECT_EQ(results, (std::vector<TaskStatus>{F, S, S})) << "an argument that does not fit still counts";
}

TEST_F(EventTest, AStoppedTreeForgetsEventsAndListeners) {
    BehaviorTree* ai = Run([] { return Heard("Complete"); });
    eng.RunFrames(1);
    ai->SendEvent("Complete");  // heard by the listening task...
    ai->DisableBehavior();      // ...but the stop drops it
    ai->SendEvent("Complete");  // ignored while stopped
    ai->EnableBehavior();
    eng.RunFrames(2);
    // The first result comes from before the stop. The two frames after the restart fail as well,
    // so neither event reached the new run.
    EXPECT_EQ(results, (std::vector<TaskStatus>{F, F, F}));
}

TEST_F(EventTest, CodeCanListenToo) {
    BehaviorTree* ai = Run([] { return std::make_unique<Probe>("p", TaskStatus::Running); });
    std::vector<int> got;
    ai->SendEvent("Ping", 1);  // nobody listens yet: kept
    // Registering delivers the kept "Ping" at once, so 1 arrives before 2. No frame is run in this
    // test, which shows that listeners are called from within SendEvent. "Pong" has another name,
    // and 4 comes after the listener was removed. The any_cast throws unless the argument holds
    // exactly an int.
    const int id =
        ai->RegisterEvent("Ping", [&](const TreeEvent& e) { got.push_back(std::any_cast<int>(e.argument)); });
    EXPECT_TRUE(ai->IsListening(id));
    ai->SendEvent("Ping", 2);
    ai->SendEvent("Pong", 3);
    ai->UnregisterEvent(id);
    ai->SendEvent("Ping", 4);
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

}  // namespace
