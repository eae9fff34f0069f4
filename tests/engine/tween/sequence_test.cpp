/*
 * Plays sequences at 1/60 second a frame and checks that their parts run at the right place on the
 * timeline: one after another, side by side, in loops, backwards, nested, or all at once on
 * completion. Several tests log callbacks through Mark, which adds the frame number, so one list
 * comparison checks order and timing together. The last test goes through what a sequence turns
 * down and the warnings it logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "tween_test_support.h"

using namespace engine;
using engine::test::TweenTest;

namespace {

class SequenceTest : public TweenTest {
protected:
    // A callback that logs its label with the frame it ran in.
    std::function<void()> Mark(const std::string& label) {
        return [this, label] { log.push_back(label + "@" + std::to_string(Frame())); };
    }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksRunInTimelineOrder) {
    Transform& t = NewTransform();
    Sequence seq = Tweens::NewSequence();
    // Append puts the move at 0 to 0.5 s, and Join starts its tween together with it, ending at
    // 0.25 s, frame 15. The interval stretches the timeline to 1 s, where end fires.
    // InsertCallback takes an absolute time, so inserted comes at 0.75 s, frame 45, although it
    // was added after end. A callback at time 0 fires in frame 1.
    seq.AppendCallback(Mark("start"))
        .Append(Tweens::MoveX(t, 10, 0.5f).SetEase(Ease::Linear).OnComplete(Mark("moved")))
        .Join(Tweens::Value(0.0f, 1.0f, 0.25f, [](float) {}).OnComplete(Mark("joined")))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("end"))
        .InsertCallback(0.75f, Mark("inserted"))
        .OnComplete(Mark("sequence"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    eng.RunFrames(15);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
    eng.RunFrames(30);
    EXPECT_EQ(t.position().x, 10.0f);
    eng.RunFrames(30);
    EXPECT_EQ(log,
              (std::vector<std::string>{"start@1", "joined@15", "moved@30", "inserted@45", "end@60", "sequence@60"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineFromItsStartEveryTime) {
    Transform& t = NewTransform();
    int calls = 0;
    int steps = 0;
    int completes = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::MoveX(t, 10, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    eng.RunFrames(20);  // 5 frames into the second loop
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(t.position().x, 10 * (5.0f / 15), 0.01f);
    // This stops at frame 44, one short of the third loop's end at 45, to show that completion
    // comes neither early nor late.
    eng.RunFrames(24);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(seq.IsPlaying());
    eng.RunFrames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t.position().x, 10.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, AnEndlessPausedFlightPlaysFromItsStartWhenRestarted) {
    Transform& reward = NewTransform("Reward", {-5, 0, 0});
    Sequence flight = Tweens::NewSequence();
    // One round is a 1 s flight and a 1 s wait. Pause comes before the first step, so the frames
    // below leave the reward at -5.
    flight.Append(Tweens::Move(reward, {5, 0, 0}, 1.0f).SetEase(Ease::Linear)).AppendInterval(1).SetLoops(-1).Pause();
    eng.RunFrames(30);
    EXPECT_EQ(reward.position().x, -5.0f);
    EXPECT_TRUE(flight.IsActive());
    EXPECT_FALSE(flight.IsPlaying());

    flight.Restart();
    eng.RunFrames(30);
    EXPECT_NEAR(reward.position().x, 0.0f, 1e-3f);
    eng.RunFrames(45);  // 1.25 s: waiting at the far end
    EXPECT_EQ(reward.position().x, 5.0f);
    eng.RunFrames(60);  // 2.25 s: a quarter into the second flight
    EXPECT_NEAR(reward.position().x, -2.5f, 1e-3f);

    flight.Pause();
    eng.RunFrames(30);
    EXPECT_NEAR(reward.position().x, -2.5f, 1e-3f);
    flight.Play();
    eng.RunFrames(600);
    EXPECT_TRUE(flight.IsPlaying());

    flight.Restart();
    // No frame has run since Restart: the call itself puts the reward back.
    EXPECT_EQ(reward.position().x, -5.0f);
    eng.RunFrames(30);
    EXPECT_NEAR(reward.position().x, 0.0f, 1e-3f);
}

TEST_F(SequenceTest, YoyoSequencesPlayBackwardsAndFireCallbacksOnlyGoingForward) {
    Transform& t = NewTransform();
    int calls = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::MoveX(t, 10, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++calls; })
        .SetLoops(3, LoopType::Yoyo);
    // 1.5 s is halfway through the backward pass. The callback at 0.5 s has fired once on the way
    // out; the third pass, forward again, brings the count to 2.
    eng.RunFrames(90);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
    EXPECT_EQ(calls, 1);
    eng.RunFrames(30);
    EXPECT_NEAR(t.position().x, 0.0f, 1e-3f);
    eng.RunFrames(60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(t.position().x, 10.0f);

    Transform& back = NewTransform("Back");
    Sequence twice = Tweens::NewSequence();
    twice.Append(Tweens::MoveX(back, 10, 0.5f)).SetLoops(2, LoopType::Yoyo);
    eng.RunFrames(60);
    EXPECT_EQ(back.position().x, 0.0f);
    EXPECT_FALSE(twice.IsActive());
}

TEST_F(SequenceTest, NestedSequencesAndDelaysKeepTheirPlaceOnTheTimeline) {
    Transform& t = NewTransform();
    Sequence inner = Tweens::NewSequence();
    inner.AppendCallback(Mark("a")).AppendInterval(0.25f).AppendCallback(Mark("b"));
    Sequence outer = Tweens::NewSequence();
    // The outer delay of 0.25 s shifts everything: a falls at 0.25 + 0.25 = 0.5 s, frame 30, then
    // b and c at 0.75 s, frame 45. The inserted move waits its own 0.51 s, so it starts at 0.76 s,
    // or 45.6 frames, which the steps first reach in frame 46.
    outer.AppendInterval(0.25f)
        .Append(inner)
        .AppendCallback(Mark("c"))
        .Insert(0, Tweens::MoveX(t, 10, 0.25f).SetDelay(0.51f).OnStart(Mark("move")))
        .SetDelay(0.25f);
    // The sequence's own delay is part of the duration: 0.25 + 0.51 + 0.25 = 1.01 s. That is 60.6
    // frames, so the end comes in frame 61.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.01f);
    eng.RunFrames(50);
    EXPECT_EQ(log, (std::vector<std::string>{"a@30", "b@45", "c@45", "move@46"}));
    EXPECT_TRUE(inner.IsActive());  // done, but alive as long as its sequence
    EXPECT_TRUE(inner.IsComplete());
    EXPECT_FALSE(inner.IsPlaying());
    EXPECT_TRUE(outer.IsPlaying());
    eng.RunFrames(11);
    EXPECT_EQ(t.position().x, 10.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, CompleteAndKillWithCompleteRunTheRestOfTheTimelineAtOnce) {
    for (bool viaKill : {false, true}) {
        SCOPED_TRACE(viaKill ? "Kill(true)" : "Complete()");
        log.clear();
        Transform& t = NewTransform();
        Sequence seq = Tweens::NewSequence();
        seq.Append(Tweens::MoveX(t, 10, 1.0f))
            .AppendCallback(Mark("a"))
            .Append(Tweens::ScaleX(t, 2, 1.0f))
            .AppendCallback(Mark("b"))
            .OnComplete(Mark("complete"))
            .OnKill(Mark("kill"));
        eng.RunFrames(10);
        // Complete and Kill(true) run no frames, so the remaining callbacks must all carry the
        // frame number read here.
        const std::string now = "@" + std::to_string(Frame());
        if (viaKill) seq.Kill(true);
        else seq.Complete();
        EXPECT_EQ(log, (std::vector<std::string>{"a" + now, "b" + now, "complete" + now, "kill" + now}));
        EXPECT_EQ(t.position().x, 10.0f);
        EXPECT_EQ(t.localScale().x, 2.0f);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(SequenceTest, AKillInsideASequenceCallbackStopsTheRestOfIt) {
    Sequence seq = Tweens::NewSequence();
    // All three callbacks sit at time 0 and would run in the same step, so the kill has to take
    // effect between two of them.
    seq.AppendCallback(Mark("a")).AppendCallback([&] { seq.Kill(); }).AppendCallback(Mark("never"));
    seq.OnKill(Mark("killed"));
    eng.RunFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "killed@1"}));
}

TEST_F(SequenceTest, AnUnscaledSequenceRunsWhileGameTimeStands) {
    Time::SetTimeScale(0);
    Transform& t = NewTransform();
    Sequence seq = Tweens::NewSequence();
    // SetUpdate(true) on the sequence is enough: the move inside runs on unscaled time too,
    // although nothing was set on it.
    seq.Append(Tweens::MoveX(t, 10, 0.5f)).AppendCallback(Mark("done")).SetUpdate(true);
    eng.RunFrames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"done@30"}));
    EXPECT_EQ(t.position().x, 10.0f);
}

TEST_F(SequenceTest, ASequenceRefusesWhatItCannotPlayAndSaysWhy) {
    LogCapture capture;
    Transform& t = NewTransform();

    Tween started = Tweens::MoveX(t, 10, 1.0f);
    eng.RunFrames(1);
    Sequence a = Tweens::NewSequence();
    a.Append(started);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Sequence: the tween has already started"));
    EXPECT_TRUE(started.IsPlaying());  // still plays on its own

    Tween endless = Tweens::MoveY(t, 10, 0.5f).SetLoops(-1);
    a.Append(endless);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "plays once inside a sequence"));
    // Shows two things: the endless loop was cut to a single 0.5 s pass, and the tween refused
    // before it added nothing.
    EXPECT_FLOAT_EQ(a.Duration(), 0.5f);

    Sequence b = Tweens::NewSequence();
    b.Append(endless);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Sequence: the tween is already in a sequence"));

    endless.Kill();
    endless.SetLoops(3);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Kill on a tween inside a sequence does nothing"));
    EXPECT_TRUE(endless.IsActive());

    // After this frame the sequence a has started, so the interval below is refused and the
    // duration stays at 0.5 s.
    eng.RunFrames(1);
    a.AppendInterval(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Sequence: a sequence cannot change once it has started"));
    EXPECT_FLOAT_EQ(a.Duration(), 0.5f);
    Sequence c = Tweens::NewSequence();
    c.Append(c);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Sequence: a sequence cannot hold itself"));
}

}  // namespace
