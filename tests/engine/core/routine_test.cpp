/*
 * Drives coroutines frame by frame and checks when they resume and what ends them. The components'
 * routines record the frame count as they run, and the tests compare those marks with the frames
 * they asked the engine to run. Frames advance time by a fixed 1/60 s, so waits in seconds
 * translate into exact frame numbers. Further tests cover what remains after a routine ends: its
 * frame memory, its handle and whatever its captures own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

struct Runner : ComponentOf<Runner> {
    std::vector<int64_t> marks;  // frame counts at which steps ran
    bool flag = false;

    Routine Wait(float seconds) {
        co_await WaitForSeconds(seconds);
        marks.push_back(Time::frameCount());
    }
    Routine WaitReal(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        marks.push_back(Time::frameCount());
    }
    Routine UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        marks.push_back(Time::frameCount());
    }
    // The second mark is negated to tell it from the awaited routine's own mark, so the order of
    // the three entries shows who ran when.
    Routine Nested() {
        marks.push_back(Time::frameCount());
        co_await Wait(0.5f);
        marks.push_back(-Time::frameCount());
    }
    // Has no end of its own, so it stops only through StopCoroutine, its object or the engine.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            marks.push_back(Time::frameCount());
        }
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        marks.push_back(Time::frameCount());
    }
    Routine Throws() {
        // Suspending first makes the exception surface while the engine resumes the routine, not
        // inside StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

struct RoutineTest : ::testing::Test {
    // Members are built in declaration order, so the engine exists before the object is created.
    Engine eng;
    Runner* r = GameObject::Create("R")->AddComponent<Runner>();
};

TEST_F(RoutineTest, WaitForSecondsCountsScaledTime) {
    r->StartCoroutine(r->Wait(0.5f));  // started before frame 1
    // Ten frames more than the wait needs, so that a second resumption would show as an extra
    // mark.
    eng.RunFrames(40);
    ASSERT_EQ(r->marks.size(), 1u);
    EXPECT_EQ(r->marks[0], 30) << "0.5 s is 30 frames of 1/60 s";
}

TEST_F(RoutineTest, TimeScaleChangesMidWaitStretchTheWait) {
    r->StartCoroutine(r->Wait(1.0f));
    eng.RunFrames(30);  // half of it at normal speed
    Time::SetTimeScale(0.5f);
    // The first 30 frames used up 0.5 s. The other 0.5 s takes 60 frames at half speed, so after
    // 59 the wait is just short and frame 90 ends it.
    eng.RunFrames(59);
    EXPECT_TRUE(r->marks.empty());
    eng.RunFrames(1);
    ASSERT_EQ(r->marks.size(), 1u);
    EXPECT_EQ(r->marks[0], 90);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledButNotRealtimeWaits) {
    Time::SetTimeScale(0);
    r->StartCoroutine(r->Wait(0.1f));
    r->StartCoroutine(r->WaitReal(0.1f));
    eng.RunFrames(120);
    ASSERT_EQ(r->marks.size(), 1u);
    // 0.1 s of real time is 6 frames of 1/60 s, so this mark comes from the realtime wait; the
    // scaled one has not moved in 120 frames.
    EXPECT_EQ(r->marks[0], 6);
    Time::SetTimeScale(1);
    // The scaled wait still has its whole 0.1 s to go, which 7 frames at normal speed cover.
    eng.RunFrames(7);
    EXPECT_EQ(r->marks.size(), 2u);
}

TEST_F(RoutineTest, WaitUntilIsPolledEveryFrameAndNeverResumesInTheSameFrame) {
    // The condition holds before the wait begins, yet the routine must still suspend and resume
    // only in the next frame, number 2.
    r->flag = true;
    eng.RunFrames(1);
    r->StartCoroutine(r->UntilFlag());
    EXPECT_TRUE(r->marks.empty());
    eng.RunFrames(1);
    EXPECT_EQ(r->marks, (std::vector<int64_t>{2}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItToItsEnd) {
    r->StartCoroutine(r->Nested());
    EXPECT_EQ(r->marks, (std::vector<int64_t>{0})) << "runs at once up to the first suspension";
    eng.RunFrames(31);
    // The awaited routine ends in frame 30 and the outer one goes on in that same frame, so
    // nesting costs no extra frame.
    EXPECT_EQ(r->marks, (std::vector<int64_t>{0, 30, -30}));
}

TEST_F(RoutineTest, StopAndDeactivationAndDestructionEndRoutines) {
    auto h = r->StartCoroutine(r->Loop());
    eng.RunFrames(2);
    EXPECT_EQ(r->marks.size(), 2u);
    r->StopCoroutine(h);
    eng.RunFrames(2);
    EXPECT_EQ(r->marks.size(), 2u);

    r->StartCoroutine(r->Loop());
    r->gameObject()->SetActive(false);
    // Reactivating the object must not bring the routine back.
    r->gameObject()->SetActive(true);
    eng.RunFrames(2);
    EXPECT_EQ(r->marks.size(), 2u) << "a deactivated object's routines stop for good";

    r->StartCoroutine(r->Loop());
    eng.RunFrames(1);
    // A count of one also shows that the stopped loop and the deactivated one are no longer held.
    EXPECT_EQ(eng.routines().activeCount(), 1u);
    Destroy(r->gameObject());
    eng.RunFrames(2);
    EXPECT_EQ(eng.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    eng.RunFrames(1);
    struct Starter : ComponentOf<Starter> {
        Runner* target = nullptr;
        bool done = false;
        void Update() override {
            // The done flag limits this to one start; without it the second frame would add a mark
            // of 3.
            if (!done) target->StartCoroutine(target->EndOfFrame());
            done = true;
        }
    };
    GameObject::Create("S")->AddComponent<Starter>()->target = r;
    eng.RunFrames(2);
    EXPECT_EQ(r->marks, (std::vector<int64_t>{2}));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    LogCapture log;
    r->StartCoroutine(r->Throws());
    r->StartCoroutine(r->Loop());
    eng.RunFrames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    // The loop has a mark for each of the three frames, including the one in which the other
    // routine threw.
    EXPECT_EQ(r->marks.size(), 3u);
    EXPECT_EQ(eng.routines().activeCount(), 1u);
}

// Ended routines hand their frames and tasks to the next ones: a wave of routines that
// outnumbers what is kept, frames of several sizes, and stale handles of ended routines.
struct Waves : ComponentOf<Waves> {
    std::vector<int> seen;  // what each routine read back from its own frame after waiting
    // The array is used after co_await, so it must live in the coroutine's frame. N therefore sets
    // the frame size: with 4-byte ints, 16 bytes of array for N = 4 and 800 for N = 200.
    template <size_t N>
    Routine Hold(int id, int frames) {
        std::array<int, N> mine;
        mine.fill(id);
        for (int f = 0; f < frames; ++f) co_await NextFrame{};
        int same = 1;
        for (int v : mine) same &= v == id;
        // A -1 means that something else wrote into this routine's frame while it was suspended.
        seen.push_back(same ? id : -1);
    }
};

TEST_F(RoutineTest, EndedRoutinesLeaveNothingBehindForTheNextOnes) {
    auto* w = GameObject::Create("W")->AddComponent<Waves>();
    std::vector<RoutineHandle> stale;
    for (int wave = 0; wave < 3; ++wave) {
        w->seen.clear();
        std::vector<RoutineHandle> handles;
        for (int i = 0; i < 300; ++i) {
            // Ids differ across waves, so data left from an earlier wave cannot pass for this
            // one's: i = 5 in wave 2 is 2005, a small frame held for 3 frames.
            const int id = wave * 1000 + i;
            handles.push_back(i % 2 ? w->StartCoroutine(w->Hold<4>(id, 1 + i % 3))
                                    : w->StartCoroutine(w->Hold<200>(id, 1 + i % 3)));
        }
        // This runs after the new wave has started. If an old handle matched a routine that reuses
        // its slot, that routine would stop and fewer than 300 ids would arrive.
        for (RoutineHandle h : stale) w->StopCoroutine(h);  // ended long ago: stops nothing
        eng.RunFrames(4);
        ASSERT_EQ(w->seen.size(), 300u) << "wave " << wave;
        // Routines finish in order of their 1 to 3 frame holds, not of their ids, so the ids are
        // sorted first; any -1 would land at the front and fail the comparison.
        std::sort(w->seen.begin(), w->seen.end());
        for (int i = 0; i < 300; ++i) ASSERT_EQ(w->seen[static_cast<size_t>(i)], wave * 1000 + i);
        EXPECT_EQ(eng.routines().activeCount(), 0u);
        stale = handles;
    }
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    LogCapture log;
    r->gameObject()->SetActive(false);
    // The handle returned for a refused start converts to false.
    EXPECT_FALSE(r->StartCoroutine(r->Loop()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

}  // namespace

namespace {
// A predicate with a capture that owns memory, named before co_await as the header asks.
struct Owner : ComponentOf<Owner> {
    bool finished = false;
    Routine WaitOnShared(std::shared_ptr<bool> flag) {
        auto ready = [flag] { return *flag; };
        co_await WaitUntil(ready);
        finished = true;
    }
};

TEST(RoutineCaptureTest, NamedPredicateWithOwningCaptureIsReleasedOnce) {
    Engine eng;
    auto flag = std::make_shared<bool>(false);
    auto* o = GameObject::Create("O")->AddComponent<Owner>();
    o->StartCoroutine(o->WaitOnShared(flag));
    eng.RunFrames(2);
    EXPECT_FALSE(o->finished);
    *flag = true;
    eng.RunFrames(1);
    EXPECT_TRUE(o->finished);
    // Only the test's own pointer is left, so the parameter, the lambda and any copy of it inside
    // the wait have all let go of the flag.
    EXPECT_EQ(flag.use_count(), 1);
}
}  // namespace
