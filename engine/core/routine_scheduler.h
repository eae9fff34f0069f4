#pragma once
// Runs the routines of every component: resumed once per frame after Update (or at
// the end of the frame for WaitForEndOfFrame), stopped with their owners.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

enum class WaitKind { NextFrame, ScaledTime, RealTime, Until, While, EndOfFrame };

struct RoutineTask {
    uint64_t id = 0;
    ObjectId owner = kNoObject;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine to resume
    WaitKind wait = WaitKind::NextFrame;
    double until = 0;
    int64_t suspendedFrame = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(ObjectId owner);
    void StopAll();

    // Frame phases.
    void ResumeFrame();
    void ResumeEndOfFrame();

    size_t activeCount() const;
    // The task whose code is running now (awaiters record their wait on it).
    static RoutineTask* Running();

private:
    void ResumeDue(bool endOfFrame);
    void Resume(RoutineTask& task);
    void Kill(RoutineTask& task);
    void Compact();
    bool Due(const RoutineTask& task, bool endOfFrame) const;

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    // Finished tasks kept for the next Start, so starting a routine allocates no task.
    std::vector<std::unique_ptr<RoutineTask>> spare_;
    uint64_t nextId_ = 1;
    bool needsCompact_ = false;
};

}  // namespace engine
