// Sequence, Selector, RandomSelector and Parallel, ticked on their own (no runner).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ai/parallel.h"
#include "engine/ai/random_selector.h"
#include "engine/ai/selector.h"
#include "engine/ai/sequence.h"
#include "engine/core/random.h"
#include "probe_task.h"

using namespace engine::ai;
using kestrel::test::CallLog;
using kestrel::test::Probe;
using kestrel::test::ProbeSequence;
using kestrel::test::Standalone;

namespace {

constexpr auto S = TaskStatus::Success;
constexpr auto F = TaskStatus::Failure;
constexpr auto R = TaskStatus::Running;

class CompositeTest : public ::testing::Test {
protected:
    // The body runs after log has been constructed, and the destructor body runs before log is
    // destroyed, so the global pointer refers to a live vector for as long as it is set. Clearing
    // it matters because the pointer outlasts the fixture, and a later probe would otherwise write
    // into freed memory.
    CompositeTest() { CallLog() = &log; }
    ~CompositeTest() override { CallLog() = nullptr; }
    // Reduces the log to the names of updated tasks, in order, dropping the Start, End and Awake
    // entries. "c0:Update" becomes "c0" by cutting at the first colon, so a label must not contain
    // one. A task updated twice appears twice.
    std::vector<std::string> Updated() const {
        std::vector<std::string> out;
        for (const auto& entry : log)
            if (entry.ends_with(":Update")) out.push_back(entry.substr(0, entry.find(':')));
        return out;
    }
    std::vector<std::string> log;
};

// One row of the outcome table. The entry at index i in children is the result of the probe named
// "c" plus i, and ran uses those same names.
struct OrderCase {
    const char* what;
    std::function<std::unique_ptr<Composite>()> make;
    std::vector<TaskStatus> children;
    TaskStatus expected;
    std::vector<std::string> ran;  // in order
};

TEST_F(CompositeTest, SequenceAndSelectorOutcomeTable) {
    auto seq = [] { return std::make_unique<Sequence>(); };
    auto sel = [] { return std::make_unique<Selector>(); };
    const OrderCase cases[] = {
        {"empty sequence succeeds", seq, {}, S, {}},
        {"sequence of successes succeeds", seq, {S, S, S}, S, {"c0", "c1", "c2"}},
        {"sequence stops at the first failure", seq, {S, F, S}, F, {"c0", "c1"}},
        {"sequence failing first runs nothing else", seq, {F, S}, F, {"c0"}},
        {"empty selector fails", sel, {}, F, {}},
        {"selector of failures fails", sel, {F, F, F}, F, {"c0", "c1", "c2"}},
        {"selector stops at the first success", sel, {F, S, F}, S, {"c0", "c1"}},
        {"selector succeeding first runs nothing else", sel, {S, F}, S, {"c0"}},
    };
    for (const auto& c : cases) {
        // All rows share the fixture's log, so what an earlier row wrote has to go before the
        // names are compared.
        log.clear();
        auto root = c.make();
        // No running ticks are passed, so each probe finishes on its first update and a single
        // tick is enough to reach the composite's result.
        for (size_t i = 0; i < c.children.size(); ++i) root->AddChild<Probe>("c" + std::to_string(i), c.children[i]);
        auto tree = Standalone(std::move(root));
        EXPECT_EQ(tree->Tick(), c.expected) << c.what;
        EXPECT_EQ(Updated(), c.ran) << c.what;
    }
}

TEST_F(CompositeTest, RandomSelectorTriesEveryChildOnceInSomeOrderAndStopsAtSuccess) {
    // A fixed seed makes the shuffles repeat from one test run to the next, so the check on first
    // children below cannot fail by chance on some runs only.
    engine::Random::InitState(7);
    auto root = std::make_unique<RandomSelector>();
    for (int i = 0; i < 5; ++i) root->AddChild<Probe>("c" + std::to_string(i), F);
    auto tree = Standalone(std::move(root));
    EXPECT_EQ(tree->Tick(), F);
    auto ran = Updated();
    // The order is random, so names are sorted before the comparison. Equality then shows that
    // each child ran exactly once, with no repeats or gaps.
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4"}));

    // Over many starts every child comes first at least once.
    std::vector<std::string> firsts;
    // All five children fail, so each tick finishes the selector and the next one is a new start
    // with a new chance of another first child.
    for (int run = 0; run < 60; ++run) {
        log.clear();
        tree->Tick();
        firsts.push_back(Updated().front());
    }
    std::sort(firsts.begin(), firsts.end());
    // std::unique drops only adjacent duplicates, which is why the names are sorted first. What is
    // left is one entry for each child that ever came first.
    firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
    EXPECT_EQ(firsts.size(), 5u);

    auto one = std::make_unique<RandomSelector>();
    one->AddChild<Probe>("a", F);
    one->AddChild<Probe>("b", S);
    auto small = Standalone(std::move(one));
    // The result does not depend on the order: either b comes first and succeeds at once, or a
    // fails and b is tried next.
    EXPECT_EQ(small->Tick(), S);
}

TEST_F(CompositeTest, RunningChildResumesOnTheNextTickWithoutRestartingEarlierOnes) {
    auto root = std::make_unique<ProbeSequence>();
    root->SetName("seq");
    root->AddChild<Probe>("a", S);
    // Two running ticks mean that b reports Running on its first and second updates and Success on
    // the third, so the sequence needs three ticks.
    root->AddChild<Probe>("b", S, 2);
    root->AddChild<Probe>("c", S);
    auto tree = Standalone(std::move(root));
    // Drops whatever was written while the tree was being initialised, such as the Awake entries,
    // so the exact comparisons below see ticks only.
    log.clear();

    EXPECT_EQ(tree->Tick(), R);
    EXPECT_EQ(log, (std::vector<std::string>{"seq:Start", "a:Start", "a:Update", "a:End", "b:Start", "b:Update"}));
    log.clear();
    EXPECT_EQ(tree->Tick(), R);
    // The lone entry shows that neither the sequence nor a was started again; the tick went
    // straight to the child that was still running.
    EXPECT_EQ(log, (std::vector<std::string>{"b:Update"}));
    log.clear();
    EXPECT_EQ(tree->Tick(), S);
    EXPECT_EQ(log, (std::vector<std::string>{"b:Update", "b:End", "c:Start", "c:Update", "c:End", "seq:End"}));
    log.clear();
    // Finished: the next tick starts the whole sequence again.
    EXPECT_EQ(tree->Tick(), R);
    EXPECT_EQ(log.front(), "seq:Start");
}

TEST_F(CompositeTest, SelectorResumesItsRunningChild) {
    auto root = std::make_unique<Selector>();
    // These references stay valid after root is moved, because moving the unique_ptr hands over
    // ownership and leaves the tasks where they are.
    auto& a = root->AddChild<Probe>("a", F);
    auto& b = root->AddChild<Probe>("b", F, 1);
    auto& c = root->AddChild<Probe>("c", S);
    auto tree = Standalone(std::move(root));
    EXPECT_EQ(tree->Tick(), R);
    // On this tick b fails on its second update and the selector moves on to c in the same tick. a
    // keeps its single update, since its failure from the first tick still counts.
    EXPECT_EQ(tree->Tick(), S);
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 2);
    EXPECT_EQ(c.updates, 1);
}

TEST_F(CompositeTest, AbortEndsRunningTasksInnermostFirstAndNothingElse) {
    auto root = std::make_unique<ProbeSequence>();
    root->SetName("outer");
    auto& done = root->AddChild<Probe>("done", S);
    auto& inner = root->AddChild<ProbeSequence>();
    inner.SetName("inner");
    // With 100 running ticks busy is still in progress at the abort, which leaves three tasks
    // active: outer, inner and busy. done has already finished and later has not been reached.
    auto& busy = inner.AddChild<Probe>("busy", S, 100);
    auto& later = inner.AddChild<Probe>("later", S);
    auto tree = Standalone(std::move(root));
    ASSERT_EQ(tree->Tick(), R);
    log.clear();

    tree->Abort();
    EXPECT_EQ(log, (std::vector<std::string>{"busy:Abort", "inner:Abort", "outer:Abort"}));
    EXPECT_EQ(done.ends, 1) << "a finished task is not ended twice";
    EXPECT_EQ(later.starts, 0);
    EXPECT_EQ(busy.aborts, 1);
    EXPECT_EQ(tree->status(), TaskStatus::Inactive);

    log.clear();
    tree->Abort();
    EXPECT_TRUE(log.empty()) << "aborting an idle tree does nothing";
    EXPECT_EQ(tree->Tick(), R);
    // The restarted outer sequence runs done again, then enters inner and starts busy for the
    // second time.
    EXPECT_EQ(busy.starts, 2) << "the next tick starts from the root";
}

// One row of the policy table. A child with n running ticks finishes on tick n + 1, so {S, 2}
// succeeds on tick 3. abortedChildren holds indexes into children.
struct ParallelCase {
    const char* what;
    Parallel::Policy success, failure;
    std::vector<std::pair<TaskStatus, int>> children;  // outcome, ticks running first
    TaskStatus expected;
    int ticks;                         // ticks until it finishes
    std::vector<int> abortedChildren;  // stopped when it finished
};

TEST_F(CompositeTest, ParallelPolicyTable) {
    using P = Parallel::Policy;
    // Must stay above the limit of 50 ticks in the loop below, so that such a child can end only
    // by being aborted.
    constexpr int kForever = 1000;
    // In "one failure fails at once" child 1 fails on tick 2 and child 0 is aborted. In "mixed
    // results" one child succeeds and the other fails, so neither RequireAll policy is met and the
    // finished parallel fails. With no children, requiring all successes is met at once, while
    // requiring one cannot be.
    const ParallelCase cases[] = {
        {"all succeed", P::RequireAll, P::RequireOne, {{S, 0}, {S, 2}}, S, 3, {}},
        {"one failure fails at once", P::RequireAll, P::RequireOne, {{R, kForever}, {F, 1}}, F, 2, {0}},
        {"first success wins", P::RequireOne, P::RequireOne, {{S, kForever}, {S, 0}}, S, 1, {0}},
        {"all must fail", P::RequireOne, P::RequireAll, {{F, 0}, {F, 1}}, F, 2, {}},
        {"a success beats failures needing all", P::RequireOne, P::RequireAll, {{F, 0}, {S, 2}}, S, 3, {}},
        {"mixed results with both all fail", P::RequireAll, P::RequireAll, {{S, 0}, {F, 1}}, F, 2, {}},
        {"empty with success all succeeds", P::RequireAll, P::RequireOne, {}, S, 1, {}},
        {"empty with success one fails", P::RequireOne, P::RequireOne, {}, F, 1, {}},
    };
    for (const auto& c : cases) {
        auto root = std::make_unique<Parallel>();
        root->successPolicy = c.success;
        root->failurePolicy = c.failure;
        std::vector<Probe*> probes;
        for (size_t i = 0; i < c.children.size(); ++i)
            probes.push_back(
                &root->AddChild<Probe>("c" + std::to_string(i), c.children[i].first, c.children[i].second));
        auto tree = Standalone(std::move(root));
        TaskStatus result = R;
        int ticks = 0;
        // The limit turns a parallel that never finishes into a failed expectation instead of a
        // hanging test.
        while (result == R && ticks < 50) {
            result = tree->Tick();
            ++ticks;
        }
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_EQ(ticks, c.ticks) << c.what;
        for (size_t i = 0; i < probes.size(); ++i) {
            const bool aborted =
                std::count(c.abortedChildren.begin(), c.abortedChildren.end(), static_cast<int>(i)) > 0;
            // Checked for every child, so an abort of a child that had already finished is caught
            // as well as a missing one.
            EXPECT_EQ(probes[i]->aborts, aborted ? 1 : 0) << c.what << " child " << i;
            EXPECT_EQ(probes[i]->starts, 1) << c.what << ": a finished child is not run again";
            EXPECT_FALSE(probes[i]->IsRunning()) << c.what;
        }
    }
}

TEST_F(CompositeTest, ParallelTicksEveryRunningChildEachTick) {
    auto root = std::make_unique<Parallel>();
    auto& a = root->AddChild<Probe>("a", S, 3);
    auto& b = root->AddChild<Probe>("b", S, 1);
    auto tree = Standalone(std::move(root));
    // a is Running for three updates and succeeds on the fourth, and the parallel stays Running
    // until then although b succeeded on the second tick.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tree->Tick(), R);
    EXPECT_EQ(tree->Tick(), S);
    EXPECT_EQ(a.updates, 4);
    EXPECT_EQ(b.updates, 2) << "b finished on the second tick and was not ticked after";
}

}  // namespace
