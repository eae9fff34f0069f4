#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Door::Open() {
//       co_await WaitForSeconds(0.5f);        // scaled game time
//       co_await WaitUntil([this] { return ready_; });
//       co_await Slide();                     // another routine, run to its end
//   }
//   StartCoroutine(Open());
//
// A Routine is lazy and move-only; StartCoroutine hands it to the scheduler, which
// runs it at once up to its first suspension and then once per frame after Update.
// Every wait lasts at least until the next frame, except WaitForEndOfFrame, which
// resumes at the end of the current one. A routine ends with its owner (destroyed or
// deactivated). After a co_await, re-check Refs rather than trusting earlier pointers.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
struct RoutineTask;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from per-thread free lists by size class: a routine started every
        // frame (a sound's guard, a blink) reuses the frame of one that ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it inside the caller until it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return {h_}; }
    Awaiter operator co_await() && noexcept { return {h_}; }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// --- awaitables -------------------------------------------------------------------

struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

namespace detail {

// The wait of WaitUntil (kUntil) and WaitWhile: a predicate polled once a frame, the
// routine resuming on the first frame it holds (WaitUntil) or no longer holds
// (WaitWhile). An empty predicate resumes at once.
template <bool kUntil>
struct PredicateWait {
    // g++ 12 destroys a lambda temporary inside a co_await expression twice, so a
    // temporary predicate may capture only trivially destructible values (this,
    // pointers, references, numbers). Name a lambda with other captures first:
    //   auto ready = [sp] { return sp->done; };  co_await WaitUntil(ready);
    template <class F, std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, PredicateWait>, int> = 0>
    explicit PredicateWait(F&& predicate) : predicate(std::forward<F>(predicate)) {
        static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                      "name this predicate in a local before co_await (see the comment on PredicateWait)");
    }
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>);
    void await_resume() const noexcept {}
};

}  // namespace detail

using WaitUntil = detail::PredicateWait<true>;
using WaitWhile = detail::PredicateWait<false>;

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
