// The BehaviorTree runner component: ticking, restarting, enabling and disabling,
// stops from inside a tick, copies.
#include "engine/ai/behavior_tree.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ai/parallel.h"
#include "engine/ai/sequence.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "probe_task.h"

using namespace engine;
using namespace engine::ai;
using kestrel::test::CallLog;
using kestrel::test::Probe;
using kestrel::test::ProbeSequence;

namespace {

constexpr auto S = TaskStatus::Success;
constexpr auto R = TaskStatus::Running;

// Each test drives a real engine frame by frame and reads the outcome from counters on the probes
// or from the shared call log, so frame counts in the tests stand for tick counts of the trees.
class RunnerTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the log already exists when its address is
    // handed out.
    RunnerTest() {
        CallLog() = &log;
        Debug::SetStderrEnabled(false);
    }
    // This body runs before the members are destroyed, so the pointer to the log is cleared before
    // the engine and then the log go away.
    ~RunnerTest() override {
        CallLog() = nullptr;
        Debug::SetStderrEnabled(true);
    }

    // A runner whose tree is outer(ProbeSequence)[ first(S), busy(Running for `busyTicks`) ].
    BehaviorTree* MakeRunner(int busyTicks = 1000, const char* objectName = "Unit") {
        // The default of 1000 ticks is far more than the frames run by any test here, so the tree
        // stays on busy unless a small count is passed.
        auto* go = GameObject::Create(objectName);
        auto* ai = go->AddComponent<BehaviorTree>();
        // The count is captured by value because the factory runs on the first tick, after this
        // function has returned.
        ai->SetTreeFactory([busyTicks] {
            auto root = std::make_unique<ProbeSequence>();
            root->SetName("outer");
            root->AddChild<Probe>("first", S);
            root->AddChild<Probe>("busy", S, busyTicks);
            return std::unique_ptr<Task>(std::move(root));
        });
        return ai;
    }
    // Needs a tree that is already built, so run at least one frame before calling it.
    static Probe& Find(BehaviorTree* ai, const char* name) {
        Probe* p = ai->FindTask<Probe>(name);
        EXPECT_NE(p, nullptr) << name;
        return *p;
    }

    std::vector<std::string> log;
    Engine eng;
};

TEST_F(RunnerTest, StartsWhenEnabledBuildsOnTheFirstTickAndTicksOncePerFrame) {
    BehaviorTree* ai = MakeRunner();
    EXPECT_TRUE(ai->IsRunning());
    EXPECT_EQ(ai->root(), nullptr) << "tasks are made on the first tick, once the object is complete";
    // In the first tick first succeeds and busy starts at once, so three frames give busy three
    // updates.
    eng.RunFrames(3);
    Probe& busy = Find(ai, "busy");
    EXPECT_EQ(busy.awakes, 1);
    EXPECT_EQ(busy.updates, 3);
    EXPECT_EQ(Find(ai, "first").starts, 1) << "a running branch resumes; earlier children do not run again";
    EXPECT_EQ(ai->ExecutionStatus(), R);
}

TEST_F(RunnerTest, RestartsTheRootWhenItCompletesUnlessToldNot) {
    for (bool restart : {true, false}) {
        BehaviorTree* ai = MakeRunner(1);
        ai->restartWhenComplete = restart;
        std::vector<TaskStatus> ends;
        ai->OnBehaviorEnd = [&](BehaviorTree&, TaskStatus r) { ends.push_back(r); };
        // With restarting, ticks 1-2, 3-4 and 5-6 are one run each, which gives three ends.
        // Without it, the only end comes on tick 2 and the other four frames do nothing.
        eng.RunFrames(6);
        // Each run of the root takes two ticks (busy runs one tick, then succeeds).
        EXPECT_EQ(ends.size(), restart ? 3u : 1u) << restart;
        EXPECT_EQ(Find(ai, "first").starts, restart ? 3 : 1) << restart;
        EXPECT_EQ(ai->IsRunning(), restart);
        // A restart waits for the next tick, so after the sixth frame the status is still the
        // result of the finished run, even where the runner counts as running.
        EXPECT_EQ(ai->ExecutionStatus(), S);
        if (!restart) {
            ai->EnableBehavior();
            eng.RunFrames(1);
            EXPECT_EQ(Find(ai, "first").starts, 2) << "EnableBehavior runs a finished tree again";
            EXPECT_EQ(Find(ai, "first").awakes, 1);
        }
        // The end callback holds a reference to this pass's vector, so the runner has to be gone
        // before the vector is and before the next pass runs frames.
        DestroyImmediate(ai->gameObject());
    }
}

TEST_F(RunnerTest, WithoutStartWhenEnabledItWaitsForEnableBehavior) {
    // Declared outside the block because the build scope must close before frames run, while the
    // pointer is still needed afterwards.
    BehaviorTree* ai = nullptr;
    {
        BuildScope build;  // as a scene builder does: fields are set before OnEnable
        ai = GameObject::Create("Unit")->AddComponent<BehaviorTree>();
        ai->startWhenEnabled = false;
        ai->SetTreeFactory([] { return std::make_unique<Probe>("p", R); });
    }
    eng.RunFrames(2);
    EXPECT_FALSE(ai->IsRunning());
    EXPECT_EQ(ai->root(), nullptr);
    ai->EnableBehavior();
    eng.RunFrames(2);
    EXPECT_EQ(Find(ai, "p").updates, 2);
}

TEST_F(RunnerTest, EnableBehaviorEnablesADisabledComponent) {
    auto* go = GameObject::Create("Unit");
    auto* ai = go->AddComponent<BehaviorTree>();
    ai->SetTreeFactory([] { return std::make_unique<Probe>("p", R); });
    // Disabled before any frame has run, so no first tick takes place and no tree is built.
    ai->SetEnabled(false);
    eng.RunFrames(2);
    EXPECT_EQ(ai->root(), nullptr);
    ai->EnableBehavior();
    EXPECT_TRUE(ai->enabled());
    eng.RunFrames(1);
    EXPECT_EQ(Find(ai, "p").updates, 1);
}

// Every way of stopping a started tree: it ticks no more, its running branch ends
// innermost first, and a later start begins at the root without waking tasks again.
TEST_F(RunnerTest, EveryWayOfStoppingEndsTheRunningBranchAndStopsTicking) {
    // Pairs a stop with the start that undoes it; the text names the failing pair.
    struct Way {
        const char* what;
        std::function<void(BehaviorTree*)> stop, start;
    };
    const Way ways[] = {
        {"component disabled", [](BehaviorTree* ai) { ai->SetEnabled(false); },
         [](BehaviorTree* ai) { ai->SetEnabled(true); }},
        {"DisableBehavior", [](BehaviorTree* ai) { ai->DisableBehavior(); },
         [](BehaviorTree* ai) { ai->EnableBehavior(); }},
        {"object deactivated", [](BehaviorTree* ai) { ai->gameObject()->SetActive(false); },
         [](BehaviorTree* ai) { ai->gameObject()->SetActive(true); }},
    };
    for (const auto& way : ways) {
        BehaviorTree* ai = MakeRunner();
        eng.RunFrames(2);
        Probe& busy = Find(ai, "busy");
        // Drops the calls of the first two frames, so the exact comparison below sees only what
        // the stop itself causes, before any further frame.
        log.clear();
        way.stop(ai);
        EXPECT_EQ(log, (std::vector<std::string>{"busy:Abort", "outer:Abort"})) << way.what;
        EXPECT_FALSE(ai->IsRunning()) << way.what;
        EXPECT_EQ(ai->ExecutionStatus(), TaskStatus::Inactive) << way.what;
        eng.RunFrames(3);
        EXPECT_EQ(busy.updates, 2) << way.what << ": a stopped tree does not tick";

        log.clear();
        way.start(ai);
        eng.RunFrames(1);
        EXPECT_EQ(log.front(), "outer:Start") << way.what;
        // The child first had already succeeded before the stop, so a second start proves that the
        // run began at the root and did not resume at busy.
        EXPECT_EQ(Find(ai, "first").starts, 2) << way.what;
        EXPECT_EQ(busy.awakes, 1) << way.what << ": the same tasks, not woken again";
        // The restarted tree would go on ticking and could write into the log that the next pass
        // compares.
        DestroyImmediate(ai->gameObject());
    }
}

TEST_F(RunnerTest, ATaskThatStopsItsOwnTreeTakesEffectWhenTheTickReturns) {
    auto* go = GameObject::Create("Unit");
    auto* ai = go->AddComponent<BehaviorTree>();
    int completions = 0;
    ai->OnBehaviorEnd = [&](BehaviorTree&, TaskStatus) { ++completions; };
    ai->SetTreeFactory([] {
        auto root = std::make_unique<Sequence>();
        // The probe still reports success after its hook, which would normally move the sequence
        // on to the next child. That makes it visible whether the stop holds the sequence back.
        root->AddChild<Probe>("stopper", S).onUpdate = [](Probe& self) { self.Owner()->DisableBehavior(); };
        root->AddChild<Probe>("after", S);
        return std::unique_ptr<Task>(std::move(root));
    });
    eng.RunFrames(3);
    EXPECT_EQ(ai->FindTask<Probe>("stopper")->ends, 1);
    EXPECT_EQ(ai->FindTask<Probe>("stopper")->updates, 1);
    EXPECT_EQ(ai->FindTask<Probe>("after")->starts, 0) << "tasks after the stop are not started";
    EXPECT_FALSE(ai->IsRunning());
    EXPECT_EQ(completions, 0) << "a stopped tree did not complete";
    EXPECT_EQ(ai->ExecutionStatus(), TaskStatus::Inactive);
}

TEST_F(RunnerTest, StoppingFromInsideATickEndsTasksAlreadyRunning) {
    auto* go = GameObject::Create("Unit");
    auto* ai = go->AddComponent<BehaviorTree>();
    ai->SetTreeFactory([] {
        auto root = std::make_unique<Parallel>();
        root->AddChild<Probe>("sibling", S, 1000);
        // The sibling comes first, so it has had its second update when this hook stops the tree
        // on tick 2. The third frame adds nothing, which leaves its count at 2.
        root->AddChild<Probe>("stopper", R).onUpdate = [](Probe& self) {
            if (self.updates == 2) self.Owner()->SetEnabled(false);
        };
        return std::unique_ptr<Task>(std::move(root));
    });
    eng.RunFrames(3);
    EXPECT_EQ(ai->FindTask<Probe>("sibling")->updates, 2);
    EXPECT_EQ(ai->FindTask<Probe>("sibling")->aborts, 1);
    // This stopper reports Running, so the stop aborts it as well; the one in the sequence test
    // had succeeded and ended normally.
    EXPECT_EQ(ai->FindTask<Probe>("stopper")->aborts, 1);
    EXPECT_FALSE(ai->root()->IsRunning());
}

TEST_F(RunnerTest, InstantiatedCopiesBuildTreesOfTheirOwn) {
    GameObject* tmpl = GameObject::CreateTemplate("UnitTemplate");
    auto* original = tmpl->AddComponent<BehaviorTree>();
    original->SetTreeFactory([] { return std::make_unique<Probe>("p", R); });
    original->SetVariable("Speed", 2.5f);

    GameObject* a = Instantiate(tmpl);
    GameObject* b = Instantiate(tmpl);
    eng.RunFrames(2);
    auto* aiA = a->GetComponent<BehaviorTree>();
    auto* aiB = b->GetComponent<BehaviorTree>();
    ASSERT_NE(aiA->root(), nullptr);
    ASSERT_NE(aiB->root(), nullptr);
    EXPECT_NE(aiA->root(), aiB->root());
    EXPECT_EQ(original->root(), nullptr) << "a template runs nothing";
    // Both copies have two updates by now. The next frame ticks only the second one, so the counts
    // part at 2 and 3, and the stopped copy keeps its tasks for the lookup.
    aiA->DisableBehavior();
    eng.RunFrames(1);
    EXPECT_EQ(aiA->FindTask<Probe>("p")->updates, 2);
    EXPECT_EQ(aiB->FindTask<Probe>("p")->updates, 3);
    aiA->SetVariable("Speed", 9.0f);
    EXPECT_EQ(aiB->GetVariable<float>("Speed"), 2.5f) << "variables are copied, not shared";
}

TEST_F(RunnerTest, ChangingTheTreeWhileRunningEndsTheOldOneAndRunsTheNew) {
    BehaviorTree* ai = MakeRunner();
    eng.RunFrames(1);
    log.clear();
    // The aborts are checked before another frame runs, so the old tree must end inside this call,
    // while the new one is built on the next tick.
    ai->SetTreeFactory([] { return std::make_unique<Probe>("new", R); });
    EXPECT_EQ(log, (std::vector<std::string>{"busy:Abort", "outer:Abort"})) << "the old tree is ended and dropped";
    eng.RunFrames(1);
    EXPECT_EQ(Find(ai, "new").updates, 1);
    EXPECT_EQ(ai->FindTask<Probe>("busy"), nullptr);
}

TEST_F(RunnerTest, ATaskThatThrowsIsLoggedAndStopsItsTree) {
    LogCapture logs;
    auto* go = GameObject::Create("Unit");
    auto* ai = go->AddComponent<BehaviorTree>();
    ai->SetTreeFactory([] {
        auto root = std::make_unique<Parallel>();
        // Placed ahead of the thrower so that it is already running when the exception comes and
        // has to be aborted.
        root->AddChild<Probe>("busy", S, 1000);
        root->AddChild<Probe>("thrower", S).onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
        return std::unique_ptr<Task>(std::move(root));
    });
    // The second frame would log a second error if the tree were still ticking after the throw.
    eng.RunFrames(2);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(logs.Count(LogLevel::Error), 1);
    EXPECT_FALSE(ai->IsRunning());
    EXPECT_EQ(ai->FindTask<Probe>("busy")->aborts, 1);
}

TEST_F(RunnerTest, TasksSeeTheirObjectAndItsComponents) {
    class Marker : public ComponentOf<Marker> {};
    auto* go = GameObject::Create("Hero");
    auto* marker = go->AddComponent<Marker>();
    auto* ai = go->AddComponent<BehaviorTree>();
    Marker* seen = nullptr;
    GameObject* seenObject = nullptr;
    // The hook writes to the test's own locals by reference, which works because the only frame
    // runs inside this test body.
    ai->SetTreeFactory([&] {
        auto p = std::make_unique<Probe>("p", S);
        p->onUpdate = [&](Probe& self) {
            seen = self.GetComponent<Marker>();
            seenObject = self.gameObject();
        };
        return p;
    });
    eng.RunFrames(1);
    EXPECT_EQ(seen, marker);
    EXPECT_EQ(seenObject, go);
}

TEST_F(RunnerTest, AFactoryThatMakesNoTreeIsLoggedOnce) {
    LogCapture logs;
    auto* ai = GameObject::Create("Unit")->AddComponent<BehaviorTree>();
    ai->SetTreeFactory([] { return std::unique_ptr<Task>(); });
    // Five frames with a single error show that the empty result is not reported again on each
    // frame.
    eng.RunFrames(5);
    EXPECT_EQ(logs.Count(LogLevel::Error), 1);
    EXPECT_EQ(ai->root(), nullptr);
}

}  // namespace
