/*
 * Runs coroutines cooperatively, frame by frame. Start resumes a routine at once, up to its first
 * wait; the wait's awaiter records in the running task what it waits for, and ResumeFrame or
 * ResumeEndOfFrame later resumes the tasks that Due accepts. Awaiting a child routine moves the
 * task's leaf to the child and finishing it moves the leaf back, so Resume continues the innermost
 * frame. Ended tasks are only marked, and Compact recycles them after a resume pass. Coroutine
 * frames are drawn from per-thread free lists.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/core/type_name.h"

namespace engine {
namespace {
// Set by Resume for as long as it runs a routine on this thread; the awaiters find their task
// through it.
thread_local RoutineTask* g_running = nullptr;

RoutineTask& RunningTask() {
    RoutineTask* t = g_running;
    assert(t && "co_await of an engine wait outside a routine started with StartCoroutine");
    return *t;
}

// --- routine frames ---------------------------------------------------------------
// Free lists by size class, one set per thread (a frame freed on another thread joins
// that thread's lists). Sanitizer builds allocate every frame anew, so a use after the
// end of a routine is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define KESTREL_ROUTINE_FRAME_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTREL_ROUTINE_FRAME_POOL 0
#endif
#endif
#ifndef KESTREL_ROUTINE_FRAME_POOL
#define KESTREL_ROUTINE_FRAME_POOL 1
#endif

constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB; larger ones are not kept
// Caps what one thread holds on to: 256 * 64 * (1 + 2 + ... + 32) bytes, about 8.25 MiB.
constexpr int kFramesKeptPerClass = 256;

struct FramePool {
    struct Block {
        // The link lives in the freed frame's own memory, so keeping a frame allocates nothing.
        Block* next;
    };
    std::array<Block*, kFrameClasses> free{};
    std::array<int, kFrameClasses> kept{};
    ~FramePool();
};

// Trivially destructible, so it can be read while the thread's pool is being torn down.
thread_local bool t_framePoolGone = false;

FramePool::~FramePool() {
    // Raised first, so a frame freed later in the thread's teardown goes to the heap and not into
    // a dead pool.
    t_framePoolGone = true;
    for (Block*& head : free)
        while (Block* b = head) {
            head = b->next;
            ::operator delete(b);
        }
}

FramePool* ThreadFramePool() {
    if (!KESTREL_ROUTINE_FRAME_POOL || t_framePoolGone) return nullptr;
    thread_local FramePool pool;
    return &pool;
}

// Sizes 1 to 64 give class 0, 65 gives 1 and 2048 gives 31; 2049 gives 32, past the kept classes.
std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }

void Suspend(WaitKind kind, double until = 0) {
    RoutineTask& t = RunningTask();
    t.wait = kind;
    t.until = until;
    // Due compares this with the current frame, so a wait other than an end-of-frame one outlasts
    // the frame it began in.
    t.suspendedFrame = Time::frameCount();
    t.predicate = nullptr;
}
}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    std::coroutine_handle<> next = h.promise().continuation;
    // A routine stopped by an exception does not hand control back to its caller.
    if (next && !(g_running && g_running->stopRequested)) {
        // The parent must become the leaf before it runs on; otherwise its next wait would end in
        // resuming the finished child.
        if (g_running) g_running->leaf = next;
        return next;
    }
    return std::noop_coroutine();
}

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    if (FramePool* pool = ThreadFramePool())
        if (FramePool::Block* b = pool->free[c]) {
            pool->free[c] = b->next;
            --pool->kept[c];
            return b;
        }
    // Allocates the class's full size, not the requested one, because the block may later serve
    // any frame of that class: 100 bytes takes 128.
    return ::operator new((c + 1) * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    FramePool* pool = c < kFrameClasses ? ThreadFramePool() : nullptr;
    if (!pool || pool->kept[c] >= kFramesKeptPerClass) {
        ::operator delete(frame);
        return;
    }
    auto* b = static_cast<FramePool::Block*>(frame);
    b->next = pool->free[c];
    pool->free[c] = b;
    ++pool->kept[c];
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine stopped by an unknown exception");
    }
    // Ends the whole routine, not just this frame: FinalAwaiter then returns to Resume instead of
    // the awaiting parent, and Resume kills the task.
    if (g_running) g_running->stopRequested = true;
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    child.promise().continuation = parent;
    if (g_running) g_running->leaf = child;
    return child;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
    // The deadline is absolute: a 2.5 second wait begun at 10.0 is due at 12.5. Zero or negative
    // seconds still wait for the next frame.
    Suspend(WaitKind::ScaledTime, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
    Suspend(WaitKind::RealTime, Time::realtimeSinceStartupAsDouble() + seconds);
}

template <bool kUntil>
void detail::PredicateWait<kUntil>::await_suspend(std::coroutine_handle<>) {
    Suspend(kUntil ? WaitKind::Until : WaitKind::While);
    // Must follow Suspend, which clears the predicate left by an earlier wait.
    RunningTask().predicate = std::move(predicate);
}

// The member is defined in this source file, so both forms are instantiated here for other files
// to link against.
template struct detail::PredicateWait<true>;
template struct detail::PredicateWait<false>;

void NextFrame::await_suspend(std::coroutine_handle<>) const { Suspend(WaitKind::NextFrame); }

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<>) const { Suspend(WaitKind::EndOfFrame); }

// --- scheduler --------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineTask* RoutineScheduler::Running() { return g_running; }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    std::unique_ptr<RoutineTask> task;
    if (!spare_.empty()) {
        task = std::move(spare_.back());
        spare_.pop_back();
        *task = RoutineTask{};
    } else {
        task = std::make_unique<RoutineTask>();
    }
    task->id = nextId_++;
    task->owner = owner.instanceId();
    task->root = routine.release();
    task->leaf = task->root;
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    // The routine may start others and make tasks_ reallocate; ref stays valid because it names
    // the heap object, not the vector's slot.
    Resume(ref);
    return ref.finished ? RoutineHandle{} : RoutineHandle{ref.id};
}

void RoutineScheduler::Resume(RoutineTask& task) {
    RoutineTask* previous = g_running;
    g_running = &task;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    // Restores the outer task, since a running routine can start another and then go on to its own
    // wait.
    g_running = previous;
    if (task.root.done() || task.stopRequested) Kill(task);
}

void RoutineScheduler::Kill(RoutineTask& task) {
    if (task.finished) return;
    if (task.running) {
        // Its frame is on the stack: destroy it once it suspends.
        task.stopRequested = true;
        return;
    }
    // Marked before the frame is destroyed, so a destructor in it that stops this same routine
    // returns at the first check.
    task.finished = true;
    task.predicate = nullptr;
    if (task.root) {
        // Destroying the root also destroys awaited child routines held in its frame.
        auto h = std::exchange(task.root, {});
        h.destroy();
    }
    // The entry stays in tasks_ because Kill may be called from a loop that is indexing it.
    needsCompact_ = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& t : tasks_)
        if (t->id == handle.id && !t->finished) Kill(*t);
}

void RoutineScheduler::StopAllOwnedBy(ObjectId owner) {
    // Goes by index and rereads the size, as destructors run by Kill may add tasks.
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->owner == owner && !tasks_[i]->finished) Kill(*tasks_[i]);
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (!tasks_[i]->finished) {
            tasks_[i]->running = false;
            Kill(*tasks_[i]);
        }
    tasks_.clear();
}

size_t RoutineScheduler::activeCount() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

bool RoutineScheduler::Due(const RoutineTask& t, bool endOfFrame) const {
    // Skips the frame check below, so an end-of-frame wait can finish in the frame it began.
    if (endOfFrame) return t.wait == WaitKind::EndOfFrame;
    if (t.wait == WaitKind::EndOfFrame) return false;
    if (Time::frameCount() <= t.suspendedFrame) return false;
    // A small tolerance keeps sums of 1/60 s steps from waiting a frame too long.
    constexpr double kEpsilon = 1e-6;
    switch (t.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledTime: return Time::timeAsDouble() + kEpsilon >= t.until;
        case WaitKind::RealTime: return Time::realtimeSinceStartupAsDouble() + kEpsilon >= t.until;
        case WaitKind::Until: return !t.predicate || t.predicate();
        case WaitKind::While: return !t.predicate || !t.predicate();
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame() { ResumeDue(false); }

void RoutineScheduler::ResumeEndOfFrame() { ResumeDue(true); }

void RoutineScheduler::ResumeDue(bool endOfFrame) {
    ObjectTable& table = ObjectTable::Current();
    const size_t n = tasks_.size();  // routines started now wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished) continue;
        // Checked before Due, so a predicate is not called once the owner is destroyed.
        if (!table.Find(t.owner)) {
            Kill(t);
            continue;
        }
        if (Due(t, endOfFrame)) Resume(t);
    }
    // Left until the loop is over, because compacting shifts the indexes it uses.
    if (needsCompact_) Compact();
}

void RoutineScheduler::Compact() {
    // Enough spares for a burst of routines like the largest seen; the rest are freed.
    constexpr size_t kMaxSpare = 256;
    size_t kept = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (!tasks_[i]->finished) {
            // Survivors slide down in order, so routines keep resuming in the order they were
            // started.
            if (i != kept) tasks_[kept] = std::move(tasks_[i]);
            ++kept;
        } else if (spare_.size() < kMaxSpare) {
            spare_.push_back(std::move(tasks_[i]));
        }
    }
    // Drops the emptied tail, along with any ended tasks there that found no room among the
    // spares.
    tasks_.resize(kept);
    needsCompact_ = false;
}

}  // namespace engine
