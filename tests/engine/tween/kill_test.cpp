/*
 * Drives tweens frame by frame through the fixture's engine and checks how they end: by Kill, by
 * Complete, by a callback that acts on its own tween, by an exception, or because the target is
 * destroyed. The numbers rely on steps of 1/60 second, so 30 frames are half a second. Callbacks
 * leave their traces in local variables or in the fixture's log, and the Tween handle can still be
 * asked for its state after the tween has ended.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "tween_test_support.h"

using namespace engine;
using engine::test::Dial;
using engine::test::TweenTest;

namespace {

// --- Kill and Complete ------------------------------------------------------------------

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEndFirst) {
    struct Case {
        bool complete;
        float expectedX;
        std::vector<std::string> expectedLog;
    };
    const Case cases[] = {
        {false, 5.0f, {"kill"}},
        {true, 10.0f, {"complete", "kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete ? "Kill(true)" : "Kill()");
        // The log belongs to the fixture and carries over between the two cases unless it is
        // emptied.
        log.clear();
        Transform& t = NewTransform();
        Tween tween =
            Tweens::MoveX(t, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
                log.push_back("kill");
            });
        // Half of a linear 1 second move from 0 to 10, so x stands at 5 when Kill is called.
        eng.RunFrames(30);
        tween.Kill(c.complete);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_NEAR(t.position().x, c.expectedX, 1e-3f);
        eng.RunFrames(60);
        EXPECT_NEAR(t.position().x, c.expectedX, 1e-3f);
        EXPECT_EQ(log, c.expectedLog);
        tween.Kill(true);  // killing twice does nothing
        EXPECT_EQ(log, c.expectedLog);
    }
}

TEST_F(TweenTest, CompleteBeforeTheStartRunsStartUpdateAndCompleteInOrder) {
    Transform& t = NewTransform("T", {2, 0, 0});
    Tween tween = Tweens::MoveX(t, 10, 1.0f)
                      .SetDelay(5)
                      .OnStart([&] { log.push_back("start"); })
                      .OnUpdate([&] { log.push_back("update"); })
                      .OnComplete([&] { log.push_back("complete"); });
    // No frame runs in this test: Complete alone has to skip the 5 second delay, put x at 10 and
    // call the callbacks.
    tween.Complete();
    EXPECT_EQ(t.position().x, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "complete"}));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweensOptionallyCompletingThem) {
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    int completes = 0;
    Tweens::MoveX(a, 10, 1.0f).OnComplete([&] { ++completes; });
    Tweens::Scale(a, 3.0f, 1.0f).OnComplete([&] { ++completes; });
    Tween other = Tweens::MoveX(b, 10, 1.0f);
    // SetTarget ties the sequence to a, which makes it the third tween that Kill(&a, true) counts;
    // it has no callback, so completes stops at 2.
    Tween sequence = Tweens::NewSequence().AppendInterval(1).SetTarget(&a);
    eng.RunFrames(6);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    EXPECT_EQ(Tweens::ActiveCount(), 4);

    EXPECT_EQ(Tweens::Kill(&a, true), 3);
    EXPECT_EQ(a.position().x, 10.0f);
    EXPECT_EQ(a.localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_TRUE(other.IsPlaying());

    EXPECT_EQ(Tweens::Kill(&b), 1);
    const float x = b.position().x;
    eng.RunFrames(10);
    EXPECT_EQ(b.position().x, x);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, AStoppedThenRestartedMoveIsTheGridSwapPattern) {
    // Stop any running tween on the unit, put it on the cell, tween it elsewhere.
    Transform& unit = NewTransform("Unit");
    Tweens::Move(unit, {5, 0, 0}, 0.25f);
    eng.RunFrames(5);
    // The kill has to come before SetPosition: a move still running would write its own position
    // over the cell on the next step.
    Tweens::Kill(&unit);
    unit.SetPosition({1, 0, 0});
    Tweens::Move(unit, {-3, 0, 0}, 0.25f);
    eng.RunFrames(15);
    EXPECT_EQ(unit.position(), Vector3(-3, 0, 0));
}

// --- Killing and creating from callbacks -----------------------------------------------

TEST_F(TweenTest, ATweenMayKillItselfInItsOwnUpdate) {
    int updates = 0;
    bool completed = false;
    int kills = 0;
    // Declared before it is assigned, so that the lambdas can capture a reference to the handle
    // they will act on.
    Tween self;
    self = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {})
               .OnUpdate([&] {
                   if (++updates == 10) self.Kill();
               })
               .OnComplete([&] { completed = true; })
               .OnKill([&] { ++kills; });
    eng.RunFrames(90);
    EXPECT_EQ(updates, 10);
    EXPECT_FALSE(completed);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillOtherTweensAndMakeNewOnesThatStartNextStep) {
    Transform& t = NewTransform();
    Tween later = Tweens::MoveY(t, 10, 2.0f);
    Tween made;
    int64_t madeStartFrame = 0;
    Tween first = Tweens::DelayedCall(0.5f, [&] {
        later.Kill();
        // This first one never gets to start: KillAll below removes it, and made then refers to
        // its replacement.
        made = Tweens::MoveX(t, 4, 0.5f).OnStart([&] { madeStartFrame = Frame(); });
        // Killing everything (the running call included) is also fine.
        Tweens::KillAll();
        made = Tweens::MoveX(t, 4, 0.5f).OnStart([&] { madeStartFrame = Frame(); });
    });
    eng.RunFrames(30);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(later.IsActive());
    EXPECT_TRUE(made.IsActive());
    // The call fires in frame 30. A tween made there waits for the next step, so its OnStart has
    // not run yet and reports frame 31 below.
    EXPECT_EQ(madeStartFrame, 0);
    const float y = t.position().y;
    eng.RunFrames(1);
    EXPECT_EQ(madeStartFrame, 31);
    eng.RunFrames(30);
    EXPECT_EQ(t.position().x, 4.0f);
    EXPECT_EQ(t.position().y, y);
}

TEST_F(TweenTest, ACallbackMayReplaceItselfWhileItRuns) {
    int first = 0;
    int second = 0;
    Tween tween;
    tween = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] {
        ++first;
        tween.OnUpdate([&] { ++second; });
    });
    eng.RunFrames(5);
    // Five frames: the first function runs in frame 1 and swaps itself out, the second gets frames
    // 2 to 5.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);
}

TEST_F(TweenTest, ACallbackMayRestartOrCompleteTheTweenThatRunsIt) {
    Transform& t = NewTransform();
    int completes = 0;
    Tween again;
    again = Tweens::MoveX(t, 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        // Completions 1 and 2 restart the move and the third lets it end, at frames 30, 60 and 90.
        if (++completes < 3) again.Restart();
    });
    eng.RunFrames(30);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(again.IsPlaying());  // not killed after the restart in its OnComplete
    EXPECT_EQ(t.position().x, 0.0f);
    eng.RunFrames(60);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(again.IsActive());
    EXPECT_EQ(t.position().x, 10.0f);

    Transform& u = NewTransform("U");
    int updates = 0;
    Tween early;
    early = Tweens::MoveX(u, 4, 1.0f).OnUpdate([&] {
        if (++updates == 3) early.Complete();
    });
    eng.RunFrames(10);
    EXPECT_EQ(updates, 3);  // a running callback is not re-entered by the Complete it calls
    EXPECT_EQ(u.position().x, 4.0f);
    EXPECT_FALSE(early.IsActive());

    Sequence seq = Tweens::NewSequence();
    int passes = 0;
    seq.Append(Tweens::MoveX(u, 0, 0.25f)).AppendCallback([&] {
        // The guard on passes lets the restart happen once; without it the sequence would begin
        // again for ever.
        if (++passes < 2) seq.Restart();
    });
    eng.RunFrames(60);
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndStopsOnlyItsTween) {
    LogCapture capture;
    int after = 0;
    // The exception comes in the first of three frames. The log holds one error because the tween
    // is gone before the second.
    Tween bad = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween good = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) { ++after; });
    eng.RunFrames(3);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsActive());
    EXPECT_EQ(after, 3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

// --- Destroyed targets ------------------------------------------------------------------

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsQuietly) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case& c : {Case{"Destroy", false}, Case{"DestroyImmediate", true}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        GameObject* go = GameObject::Create("Doomed");
        Dial* dial = go->AddComponent<Dial>();
        // The returned lambda holds copies of this and what, so it does not depend on record or
        // its argument staying in scope.
        auto record = [&](const char* what) { return [this, what] { log.push_back(what); }; };
        Tween move = Tweens::MoveX(go->transform(), 10, 1.0f)
                         .OnUpdate(record("update"))
                         .OnComplete(record("complete"))
                         .OnKill(record("kill"));
        Tween fade = Tweens::To<float>(
                         dial, [](Dial& d) { return d.value; }, [](Dial& d, const float& v) { d.value = v; }, 1, 1.0f)
                         .OnComplete(record("complete"))
                         .OnKill(record("kill"));
        // Without SetTarget the delayed call would not be tied to the doomed object, and would
        // still fire at 0.5 s.
        Tween call = Tweens::DelayedCall(0.5f, record("call")).SetTarget(dial).OnKill(record("kill"));
        Tween punch = Tweens::PunchScale(go->transform(), {1, 1, 1}, 1.0f).SetLoops(-1).OnKill(record("kill"));
        eng.RunFrames(10);
        // The first ten frames have rightly logged updates; from here on nothing at all may be
        // logged, not even kill.
        log.clear();
        if (c.immediate) DestroyImmediate(go);
        else Destroy(go);
        eng.RunFrames(60);
        // log.front() is evaluated when the check fails, and then the log has an entry to show.
        EXPECT_TRUE(log.empty()) << log.front();
        for (const Tween& t : {move, fade, call, punch}) EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, DestroyingTheTargetInsideItsOwnUpdateStopsBeforeAnyOtherCallback) {
    GameObject* go = GameObject::Create("Doomed");
    bool completed = false;
    // The move lasts 3 frames and its target goes in the first update. If another update followed,
    // go would point to a destroyed object.
    Tween tween = Tweens::MoveX(go->transform(), 10, 0.05f).OnUpdate([&] { DestroyImmediate(go); }).OnComplete([&] {
        completed = true;
    });
    eng.RunFrames(5);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ASequenceWithoutTargetOutlivesItsChildsTarget) {
    GameObject* go = GameObject::Create("Gem");
    int calls = 0;
    Sequence seq = Tweens::NewSequence();
    // The callback sits at 0.5 s, which is frame 30. The move loses its target after frame 10, yet
    // the sequence must still reach the callback, and run it once.
    seq.Append(Tweens::MoveY(go->transform(), 1.5f, 0.5f)).AppendCallback([&] { ++calls; });
    eng.RunFrames(10);
    Destroy(go);
    eng.RunFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seq.IsActive());
}

}  // namespace
