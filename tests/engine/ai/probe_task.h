#pragma once
// Counting test doubles for behaviour-tree tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ai/action.h"
#include "engine/ai/blackboard.h"
#include "engine/ai/sequence.h"
#include "engine/ai/shared_variable.h"
#include "engine/ai/task.h"

namespace kestrel::test {

using engine::ai::TaskStatus;

// Where probes write "name:Awake", "name:Start", "name:Update", "name:End" (or
// "name:Abort" for an end from a stop). Null: nothing is written.
std::vector<std::string>*& CallLog();

// A leaf that reports Running for `runTicks` updates of each run, then `result`; or,
// with a `script`, the n-th result of the script on its n-th update overall (the last
// entry repeats).
class Probe : public engine::ai::Action {
public:
    Probe() = default;
    explicit Probe(std::string label, TaskStatus outcome = TaskStatus::Success, int running = 0) {
        SetName(std::move(label));
        result = outcome;
        runTicks = running;
    }

    TaskStatus result = TaskStatus::Success;
    int runTicks = 0;
    std::vector<TaskStatus> script;
    std::function<void(Probe&)> onUpdate;

    int awakes = 0, starts = 0, updates = 0, ends = 0, aborts = 0;

protected:
    void OnAwake() override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    int runUpdates_ = 0;
};

// A Sequence that also writes its Start and End into the call log.
class ProbeSequence : public engine::ai::Sequence {
protected:
    void OnStart() override;
    void OnEnd() override;
};

// Adds `amount` to the shared int `counter`; Success.
class AddToCounter : public engine::ai::Action {
public:
    engine::ai::SharedInt counter;
    int amount = 1;

protected:
    TaskStatus OnUpdate() override;
};

// Registers Probe ("Probe": fields result, runTicks), ProbeSequence and AddToCounter
// ("AddToCounter": counter, amount). Safe to call again.
void RegisterProbes();

// Builds the tree, initialises it without a runner, and returns it.
std::unique_ptr<engine::ai::Task> Standalone(std::unique_ptr<engine::ai::Task> root,
                                             engine::ai::Blackboard* variables = nullptr);

}  // namespace kestrel::test
