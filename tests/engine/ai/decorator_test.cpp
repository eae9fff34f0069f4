// Inverter, ReturnSuccess, ReturnFailure, UntilSuccess, UntilFailure and Repeater,
// ticked on their own (no runner).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ai/inverter.h"
#include "engine/ai/repeater.h"
#include "engine/ai/return_failure.h"
#include "engine/ai/return_success.h"
#include "engine/ai/until_failure.h"
#include "engine/ai/until_success.h"
#include "probe_task.h"

using namespace engine::ai;
using kestrel::test::Probe;
using kestrel::test::Standalone;

namespace {

constexpr auto S = TaskStatus::Success;
constexpr auto F = TaskStatus::Failure;
constexpr auto R = TaskStatus::Running;

// Builds a Repeater without its child, which the caller still has to set. With the default flags
// the count alone decides when it ends and the child's failures are counted like successes.
std::unique_ptr<Decorator> Repeat(int count, bool forever = false, bool endOnFailure = false) {
    auto r = std::make_unique<Repeater>();
    r->count = count;
    r->repeatForever = forever;
    r->endOnFailure = endOnFailure;
    return r;
}
// Wraps construction in a function so that one table can hold different decorator types, and each
// call gives a fresh decorator with no state from another row.
template <class T>
std::function<std::unique_ptr<Decorator>()> Make() {
    return [] { return std::make_unique<T>(); };
}

// childScript advances per child update and expected per decorator tick. A one-entry script serves
// several updates, as in the row where a count of 3 uses {S} for all three runs.
struct DecoratorCase {
    const char* what;
    std::function<std::unique_ptr<Decorator>()> make;
    std::vector<TaskStatus> childScript;  // the child's result on each of its updates
    std::vector<TaskStatus> expected;     // the decorator's result on each tick
    int childStarts;                      // after the last tick
};

TEST(DecoratorTest, OutcomeTable) {
    // In "until success waits on a running child" the first run gives Running then Failure, which
    // the decorator reports as Running both times. Tick 3 starts a second run that gives Running,
    // and tick 4 ends it with Success, hence two starts for four ticks. A count of zero succeeds
    // without starting the child.
    const DecoratorCase cases[] = {
        {"inverter turns success into failure", Make<Inverter>(), {S}, {F}, 1},
        {"inverter turns failure into success", Make<Inverter>(), {F}, {S}, 1},
        {"inverter passes running through", Make<Inverter>(), {R, R, S}, {R, R, F}, 1},
        {"return success hides a failure", Make<ReturnSuccess>(), {F}, {S}, 1},
        {"return success keeps success", Make<ReturnSuccess>(), {S}, {S}, 1},
        {"return success passes running", Make<ReturnSuccess>(), {R, F}, {R, S}, 1},
        {"return failure hides a success", Make<ReturnFailure>(), {S}, {F}, 1},
        {"return failure passes running", Make<ReturnFailure>(), {R, S}, {R, F}, 1},
        {"until success retries each tick", Make<UntilSuccess>(), {F, F, S}, {R, R, S}, 3},
        {"until success waits on a running child", Make<UntilSuccess>(), {R, F, R, S}, {R, R, R, S}, 2},
        {"until failure repeats successes", Make<UntilFailure>(), {S, S, F}, {R, R, F}, 3},
        {"repeater runs its count", [] { return Repeat(3); }, {S}, {R, R, S}, 3},
        {"repeater counts failures as runs", [] { return Repeat(3); }, {F}, {R, R, S}, 3},
        {"repeater can end on failure", [] { return Repeat(3, false, true); }, {S, F}, {R, F}, 2},
        {"repeater waits for a running child", [] { return Repeat(2); }, {R, S, R, F}, {R, R, R, S}, 2},
        {"repeater of one", [] { return Repeat(1); }, {F}, {S}, 1},
        {"repeater of zero never runs", [] { return Repeat(0); }, {S}, {S}, 0},
    };
    for (const auto& c : cases) {
        auto decorator = c.make();
        auto& child = decorator->SetChild<Probe>("child");
        child.script = c.childScript;
        auto tree = Standalone(std::move(decorator));
        std::vector<TaskStatus> results;
        // Ticks exactly as often as the row has expected results. The last one is a finished
        // result in each row, and a further tick would begin a new run and spoil the counts of
        // starts and ends.
        for (size_t i = 0; i < c.expected.size(); ++i) results.push_back(tree->Tick());
        EXPECT_EQ(results, c.expected) << c.what;
        EXPECT_EQ(child.starts, c.childStarts) << c.what;
        EXPECT_EQ(child.ends, c.childStarts) << c.what << ": each run ended";
    }
}

TEST(DecoratorTest, ForeverRepeaterRunsItsChildOncePerTickAndNeverFinishes) {
    // The count of 1 would end the repeater after its first run if repeatForever did not override
    // it.
    auto repeater = Repeat(1, true);
    auto& child = repeater->SetChild<Probe>("child", S);
    auto tree = Standalone(std::move(repeater));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(tree->Tick(), R);
    EXPECT_EQ(child.starts, 100);
    // The tree is held as a Task, and this unchecked downcast is valid because Repeat builds a
    // Repeater.
    EXPECT_EQ(static_cast<Repeater&>(*tree).runsCompleted(), 100);

    // A forever repeater with endOnFailure stops on the first failure.
    auto strictRepeater = Repeat(1, true, true);
    strictRepeater->SetChild<Probe>("child").script = {S, S, F};
    auto strict = Standalone(std::move(strictRepeater));
    EXPECT_EQ(strict->Tick(), R);
    EXPECT_EQ(strict->Tick(), R);
    EXPECT_EQ(strict->Tick(), F);
}

TEST(DecoratorTest, RepeaterCountsAgainAfterItRestarts) {
    auto repeater = Repeat(2);
    auto& child = repeater->SetChild<Probe>("child", S);
    auto tree = Standalone(std::move(repeater));
    EXPECT_EQ(tree->Tick(), R);
    EXPECT_EQ(tree->Tick(), S);
    // The third tick must be Running again. If the completed runs carried over from the first
    // pass, the repeater would have reached its count of 2 already.
    EXPECT_EQ(tree->Tick(), R);
    EXPECT_EQ(tree->Tick(), S);
    EXPECT_EQ(child.starts, 4);
}

TEST(DecoratorTest, DecoratorWithoutChildFails) {
    const std::function<std::unique_ptr<Decorator>()> makers[] = {Make<Inverter>(),      Make<ReturnSuccess>(),
                                                                  Make<ReturnFailure>(), Make<UntilSuccess>(),
                                                                  Make<UntilFailure>(),  [] { return Repeat(3); }};
    // Even ReturnSuccess fails here, and the until and repeater decorators report Failure on the
    // first tick instead of staying Running. The temporary tree lives until the end of the full
    // expression, so ticking it this way is valid.
    for (const auto& make : makers) EXPECT_EQ(Standalone(make())->Tick(), F);
}

}  // namespace
