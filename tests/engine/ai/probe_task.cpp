/*
 * Gives tests tasks with scripted results that count their callbacks and write them to one global
 * log. A test points CallLog at its own vector, and while it is null only the counters change. The
 * end callbacks tell a stop from a normal finish by a status that is already Inactive.
 */
#include "probe_task.h"

#include <algorithm>

#include "engine/ai/task_registry.h"

namespace kestrel::test {

using namespace engine::ai;

std::vector<std::string>*& CallLog() {
    static std::vector<std::string>* log = nullptr;
    return log;
}

namespace {
void Write(const Task& task, const char* what) {
    if (CallLog()) CallLog()->push_back(task.name() + ":" + what);
}
}  // namespace

void Probe::OnAwake() {
    ++awakes;
    Write(*this, "Awake");
}

void Probe::OnStart() {
    ++starts;
    runUpdates_ = 0;
    Write(*this, "Start");
}

TaskStatus Probe::OnUpdate() {
    ++updates;
    Write(*this, "Update");
    if (onUpdate) onUpdate(*this);
    // updates is already at least 1 here and is not reset by OnStart, so a restarted probe
    // continues its script: with two entries, updates 1, 2 and 3 read indexes 0, 1 and 1.
    if (!script.empty()) return script[std::min(script.size(), static_cast<size_t>(updates)) - 1];
    return runUpdates_++ < runTicks ? TaskStatus::Running : result;
}

void Probe::OnEnd() {
    ++ends;
    if (status() == TaskStatus::Inactive) ++aborts;
    Write(*this, status() == TaskStatus::Inactive ? "Abort" : "End");
}

void ProbeSequence::OnStart() {
    Write(*this, "Start");
    Sequence::OnStart();
}

void ProbeSequence::OnEnd() { Write(*this, status() == TaskStatus::Inactive ? "Abort" : "End"); }

TaskStatus AddToCounter::OnUpdate() {
    counter = counter.Value() + amount;
    return TaskStatus::Success;
}

void RegisterProbes() {
    TaskRegistry::Register<Probe>("Probe")
        .Field("result", &Probe::result,
               {{"Success", TaskStatus::Success}, {"Failure", TaskStatus::Failure}, {"Running", TaskStatus::Running}})
        .Field("runTicks", &Probe::runTicks);
    TaskRegistry::Register<ProbeSequence>("ProbeSequence");
    TaskRegistry::Register<AddToCounter>("AddToCounter")
        .Field("counter", &AddToCounter::counter)
        .Field("amount", &AddToCounter::amount);
}

std::unique_ptr<Task> Standalone(std::unique_ptr<Task> root, Blackboard* variables) {
    root->Initialize(nullptr, variables);
    return root;
}

}  // namespace kestrel::test
