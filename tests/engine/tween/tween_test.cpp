/*
 * Checks tweens by running an engine a known number of frames and reading back what the tweens
 * wrote. The expected numbers count sixty frames to the second, so a 0.5 s tween must end on frame
 * 30, neither earlier nor later. A typical test creates objects through the fixture, starts
 * tweens, steps `eng`, then compares positions, recorded callback values or the state of the
 * returned handle. End values are mostly compared for exact equality, while values on the way get
 * a tolerance. Tweens advance only while frames run, so the order of creating, changing and
 * stepping is part of what each case tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "tween_test_support.h"

using namespace engine;
using engine::test::Dial;
using engine::test::TweenTest;

namespace {

// Compares axis by axis so that a failure shows which one is off. Tests that need the precise end
// value use EXPECT_EQ on the whole vector instead.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- Moves, scales, rotations ----------------------------------------------------------

TEST_F(TweenTest, MoveEndsExactlyOnTargetAtItsDurationWithTheDefaultEaseOnTheWay) {
    Transform& t = NewTransform();
    Tween move = Tweens::Move(t, {10, -4, 0.3f}, 1.0f);
    eng.RunFrames(30);
    // No ease was set, so this pins the default to OutQuad: at half the time it has covered 1 -
    // 0.5 * 0.5 = 0.75 of the way, which puts x at 7.5.
    EXPECT_NEAR(t.position().x, 10 * Easing::Evaluate(Ease::OutQuad, 0.5f), 1e-3f);
    eng.RunFrames(29);
    // Frame 59 of 60: the tween must still be alive and short of its target, which rules out
    // finishing a frame early.
    EXPECT_TRUE(move.IsActive());
    EXPECT_LT(t.position().x, 10.0f);
    eng.RunFrames(1);
    // Exact equality on purpose. The last step has to write the target itself, since a value
    // interpolated towards 0.3f could be off by a rounding error. The handle goes inactive in the
    // same frame.
    EXPECT_EQ(t.position(), Vector3(10, -4, 0.3f));
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsPlaying());
}

TEST_F(TweenTest, EveryMoveVariantSetsItsOwnSpaceAndAxes) {
    // One row per factory function. `make` starts the tween on the object it is given, and
    // `localEnd` is the local position expected afterwards, also for the variants that take world
    // coordinates.
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
        Vector3 localEnd;
    };
    // The moved object sits at local (1, 2, 3) under a parent at (100, 0, 0).
    const Case cases[] = {
        {"Move",
         [](Transform& t) {
             // World targets lose the parent's offset: 110 - 100 leaves local x at 10. Y and z are
             // the same in both spaces because the parent is moved along x only.
             return Tweens::Move(t, {110, 20, 30}, 0.5f);
         },
         {10, 20, 30}},
        {"MoveX", [](Transform& t) { return Tweens::MoveX(t, 110, 0.5f); }, {10, 2, 3}},
        {"MoveY", [](Transform& t) { return Tweens::MoveY(t, 20, 0.5f); }, {1, 20, 3}},
        {"MoveZ", [](Transform& t) { return Tweens::MoveZ(t, 30, 0.5f); }, {1, 2, 30}},
        {"LocalMove",
         [](Transform& t) {
             // Local targets ignore the parent, so the numbers passed in are the ones expected
             // back.
             return Tweens::LocalMove(t, {5, 6, 7}, 0.5f);
         },
         {5, 6, 7}},
        {"LocalMoveX", [](Transform& t) { return Tweens::LocalMoveX(t, 5, 0.5f); }, {5, 2, 3}},
        {"LocalMoveY", [](Transform& t) { return Tweens::LocalMoveY(t, 6, 0.5f); }, {1, 6, 3}},
        {"LocalMoveZ", [](Transform& t) { return Tweens::LocalMoveZ(t, 7, 0.5f); }, {1, 2, 7}},
        {"Scale", [](Transform& t) { return Tweens::Scale(t, 2.0f, 0.5f); }, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new parent and child for every row, so no tween or position carries over from the row
        // before.
        Transform& parent = NewTransform("Parent", {100, 0, 0});
        Transform& t = NewTransform(c.name);
        t.SetParent(&parent, false);
        // Distinct values on the three axes make a stray write visible: an axis that a variant
        // does not own must still hold its 1, 2 or 3 at the end. The Scale row expects all three
        // unchanged.
        t.SetLocalPosition({1, 2, 3});
        c.make(t);
        eng.RunFrames(30);
        ExpectVec(t.localPosition(), c.localEnd);
    }
}

TEST_F(TweenTest, SingleAxisTweensOfOneObjectDoNotOverwriteEachOther) {
    Transform& t = NewTransform("Both", {0, 0, 5});
    // The durations differ on purpose. MoveX ends on frame 30 while MoveY runs until frame 60, so
    // a MoveY that wrote a whole remembered position would pull x back from 4 to 0.
    Tweens::MoveX(t, 4, 0.5f);
    Tweens::MoveY(t, 8, 1.0f);
    Tweens::ScaleY(t, 3, 0.5f);
    Tweens::ScaleX(t, 2, 0.5f);
    eng.RunFrames(60);
    // The axes that no tween touched, z at 5 and scale z at 1, must come through unchanged as
    // well.
    EXPECT_EQ(t.position(), Vector3(4, 8, 5));
    EXPECT_EQ(t.localScale(), Vector3(2, 3, 1));
}

TEST_F(TweenTest, RotateTakesTheShortWayRound) {
    Transform& t = NewTransform();
    // Linear makes half the time equal half the angle, which the check at frame 30 relies on.
    Tweens::Rotate(t, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    eng.RunFrames(30);
    // 270 degrees one way is 90 the other: half way is 45 degrees from the start.
    EXPECT_NEAR(math::Angle(t.rotation(), math::Identity()), 45.0f, 0.5f);
    eng.RunFrames(30);
    EXPECT_NEAR(math::Angle(t.rotation(), math::Euler(0, 270, 0)), 0.0f, 0.01f);
}

TEST_F(TweenTest, RelativeMoveAddsToWhereTheTweenStarts) {
    Transform& t = NewTransform("Hand", {3, 3, 0});
    // The delay and the move take 0.8 s together, 48 frames, so the 60 frames below cover both.
    // The offset is added to the y found when the delay ends: 10 - 20 = -10. Reading the start at
    // creation would give 3 - 20 = -17.
    Tweens::LocalMoveY(t, -20, 0.3f).SetRelative().SetDelay(0.5f);
    t.SetLocalPosition({3, 10, 0});  // moved before the delay ends: that is the start
    eng.RunFrames(60);
    EXPECT_EQ(t.localPosition(), Vector3(3, -10, 0));
}

// --- Value tweens ----------------------------------------------------------------------

TEST_F(TweenTest, FloatValueTweenHandsEveryStepToTheCallbackAndEndsExactly) {
    std::vector<float> seen;
    Tweens::Value(0.1f, 0.7f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    eng.RunFrames(40);
    // One call per frame for 30 frames. Running 40 shows that nothing is called after the end, and
    // the count leaves no room for an extra call at creation.
    ASSERT_EQ(seen.size(), 30u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    // Index 14 is the fifteenth of thirty steps, so exactly half the range has been added: 0.1 +
    // 0.3 = 0.4.
    EXPECT_NEAR(seen[14], 0.1f + 0.6f * 0.5f, 1e-4f);
    EXPECT_EQ(seen.back(), 0.7f);
}

TEST_F(TweenTest, WholeNumberValueTweenKeepsAllSixtyFourBits) {
    // Both ends lie far above 2^53. Doubles of this size are 512 or more apart, so a tween that
    // kept its values in floating point would lose the trailing 1 and 7.
    const int64_t from = 4'000'000'000'000'000'001;
    const int64_t to = 9'000'000'000'000'000'007;
    std::vector<int64_t> seen;
    Tweens::Value<int64_t>(from, to, 0.5f, [&](int64_t v) { seen.push_back(v); });
    eng.RunFrames(30);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), to);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // The first callback comes after one frame of progress, so it already lies past the start
    // value.
    EXPECT_GT(seen.front(), from);

    // Counting down through zero, as a gem counter may.
    std::vector<int64_t> down;
    Tweens::Value<int64_t>(5, -5, 0.5f, [&](int64_t v) { down.push_back(v); }).SetEase(Ease::Linear);
    eng.RunFrames(30);
    EXPECT_EQ(down.back(), -5);
    // Half way through 30 linear steps: 5 - 10 * 0.5 = 0, so the value passes through zero instead
    // of stopping or wrapping there.
    EXPECT_EQ(down[14], 0);
}

TEST_F(TweenTest, GetterIsReadWhenTheDelayEndsNotWhenTheTweenIsMade) {
    float field = 5;
    // The getter and setter capture `field` by reference, so it has to outlive the tween. Here the
    // tween ends within the test.
    Tweens::To<float>([&] { return field; }, [&](const float& v) { field = v; }, 10, 1.0f)
        .SetDelay(1.0f)
        .SetEase(Ease::Linear);
    eng.RunFrames(30);
    EXPECT_EQ(field, 5.0f);
    // Changed during the delay, so this 7 and not the original 5 must become the start value.
    field = 7;
    eng.RunFrames(60);  // delay over after frame 60, half the move by frame 90
    // The tolerance is just over one frame's step, 3 / 60 = 0.05, so it forgives being one frame
    // off but not a start from 5, which would give 7.5.
    EXPECT_NEAR(field, 7 + 3 * 0.5f, 0.06f);
    eng.RunFrames(30);
    EXPECT_EQ(field, 10.0f);
}

TEST_F(TweenTest, TargetAccessorTweenDrivesAComponentAndVectorsAndColoursWork) {
    Dial* dial = GameObject::Create("Dial")->AddComponent<Dial>();
    dial->value = 1;
    // This overload takes the object itself and hands it to both accessors. That also ties the
    // tween to the object, which is how IsTweening can find it by `dial`.
    Tween t = Tweens::To<float>(
        dial, [](Dial& d) { return d.value; }, [](Dial& d, const float& v) { d.value = v; }, 0.25f, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(dial));
    Color c = Color::White();
    // The overloads without a target work on captured locals. All three tweens last 0.5 s and are
    // over before these locals go out of scope.
    Tweens::To<Color>([&] { return c; }, [&](const Color& v) { c = v; }, Color(0, 0, 0, 0), 0.5f);
    Vector2 size{100, 50};
    Tweens::To<Vector2>([&] { return size; }, [&](const Vector2& v) { size = v; }, Vector2(0, 0), 0.5f);
    eng.RunFrames(30);
    EXPECT_EQ(dial->value, 0.25f);
    EXPECT_EQ(c, Color(0, 0, 0, 0));
    EXPECT_EQ(size, Vector2(0, 0));
    EXPECT_FALSE(t.IsActive());
}

// --- Callbacks, delay and loops ---------------------------------------------------------

TEST_F(TweenTest, CallbacksRunInOrderStartAfterTheDelayAndKillAfterComplete) {
    int updates = 0;
    // The 0.26 s delay is 15.6 frames, so it falls between two frames: play starts on frame 16.
    // The end at 0.76 s is 45.6 frames, so frame 46 finishes it.
    Tween t = Tweens::Value(0.0f, 1.0f, 0.5f, [](float) {})
                  .SetDelay(0.26f)
                  .OnStart([&] { log.push_back("start@" + std::to_string(Frame())); })
                  .OnUpdate([&] { ++updates; })
                  .OnStepComplete([&] { log.push_back("step@" + std::to_string(Frame())); })
                  .OnComplete([&] { log.push_back("complete@" + std::to_string(Frame())); })
                  .OnKill([&] { log.push_back("kill@" + std::to_string(Frame())); });
    eng.RunFrames(15);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(t.IsComplete());
    eng.RunFrames(60);
    // Step, complete and kill all fall in one frame, and the log fixes their order. A single play
    // also counts as a finished step.
    EXPECT_EQ(log, (std::vector<std::string>{"start@16", "step@46", "complete@46", "kill@46"}));
    EXPECT_EQ(updates, 31);  // frames 16 to 46
}

TEST_F(TweenTest, RestartLoopsRunTheirCountAndEachLoopStartsOver) {
    Transform& t = NewTransform();
    int steps = 0;
    int completes = 0;
    Tween tween =
        Tweens::MoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
    // Duration() counts all the loops, 3 * 0.5 s, while Duration(false) gives the length of one.
    EXPECT_FLOAT_EQ(tween.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(tween.Duration(false), 0.5f);
    eng.RunFrames(33);  // 3 frames into loop 2
    EXPECT_EQ(tween.CompletedLoops(), 1);
    // Each loop covers 10 units in 30 frames, so 3 frames into the second one x is 1. A loop that
    // carried on from the last end would be near 11.
    EXPECT_NEAR(t.position().x, 1.0f, 0.01f);
    eng.RunFrames(56);
    // Frame 89, one short of the end: only two loops are finished. The next frame brings the third
    // step callback and the single complete callback together.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(tween.IsActive());
    eng.RunFrames(1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t.position().x, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, YoyoLoopsPlayBackAndAnEvenCountEndsAtTheStart) {
    Transform& t = NewTransform("Hand", {0, 50, 0});
    // One pass lasts 18 frames, so the turn comes at frame 18 and the end at frame 36.
    Tween tween = Tweens::LocalMoveY(t, 30, 0.3f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    eng.RunFrames(18);
    EXPECT_NEAR(t.localPosition().y, 30.0f, 0.01f);
    eng.RunFrames(9);
    // Half way back from 30 to 50. The tolerance is smaller than one frame's step of 20 / 18,
    // about 1.1.
    EXPECT_NEAR(t.localPosition().y, 40.0f, 0.7f);
    eng.RunFrames(9);
    EXPECT_EQ(t.localPosition().y, 50.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndCompleteDoesNothing) {
    Transform& t = NewTransform("Hand", {0, 0, 0});
    bool completed = false;
    bool killed = false;
    Tween tween = Tweens::LocalMoveY(t, -20, 0.3f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete([&] { completed = true; })
                      .OnKill([&] { killed = true; });
    EXPECT_TRUE(std::isinf(tween.Duration()));
    // 37 is not a multiple of the 18-frame pass, so the range checks land at different points of
    // the swing. The 740 frames in total hold 41 full passes, which is why at least 40 are
    // expected below.
    for (int i = 0; i < 20; ++i) {
        eng.RunFrames(37);
        EXPECT_LE(t.localPosition().y, 0.0f);
        EXPECT_GE(t.localPosition().y, -20.0f);
    }
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_GE(tween.CompletedLoops(), 40);
    // An endless tween has no end to jump to, so Complete must leave it running.
    tween.Complete();
    EXPECT_TRUE(tween.IsActive());
    // Kill(true) still ends the tween and runs OnKill, but OnComplete must stay silent because the
    // loops never finished.
    tween.Kill(true);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
}

TEST_F(TweenTest, PauseFreezesPlayResumesAndRestartGoesBackThroughTheDelay) {
    Transform& t = NewTransform();
    // Auto-kill is off so that the handle stays valid after the end. Without that, Restart below
    // would have nothing to act on, and only the explicit Kill finally makes the handle inactive.
    Tween tween = Tweens::MoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetAutoKill(false);
    eng.RunFrames(60);
    const float x = t.position().x;
    EXPECT_NEAR(x, 5.0f, 0.01f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    eng.RunFrames(30);
    // Compared exactly with the saved value: a paused tween must not creep at all.
    EXPECT_EQ(t.position().x, x);
    tween.TogglePause();
    eng.RunFrames(30);
    EXPECT_EQ(t.position().x, 10.0f);
    EXPECT_TRUE(tween.IsActive());  // kept: auto-kill is off
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    // Restart puts the object back at its start at once, before a frame runs, and the 30-frame
    // delay has to pass again before x moves.
    tween.Restart();
    EXPECT_EQ(t.position().x, 0.0f);
    eng.RunFrames(29);  // the delay again
    EXPECT_EQ(t.position().x, 0.0f);
    eng.RunFrames(1);
    eng.RunFrames(30);
    EXPECT_NEAR(t.position().x, 5.0f, 0.01f);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
}

// --- Time -------------------------------------------------------------------------------

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroAndUnscaledOnesRun) {
    Time::SetTimeScale(0);
    Transform& scaled = NewTransform("Scaled");
    Transform& unscaled = NewTransform("Unscaled");
    Tweens::MoveX(scaled, 10, 1.0f);
    // SetUpdate(true) moves a tween or delayed call onto unscaled time, so it keeps running at
    // time scale 0.
    Tweens::MoveX(unscaled, 10, 1.0f).SetUpdate(true);
    bool scaledCall = false;
    int unscaledCallFrame = 0;
    Tweens::DelayedCall(0.5f, [&] { scaledCall = true; });
    Tweens::DelayedCall(0.5f, [&] { unscaledCallFrame = static_cast<int>(Frame()); }).SetUpdate(true);
    eng.RunFrames(60);
    EXPECT_EQ(scaled.position().x, 0.0f);
    EXPECT_EQ(unscaled.position().x, 10.0f);
    EXPECT_FALSE(scaledCall);
    // Frames are still counted at time scale 0, so the unscaled call lands on frame 30 as it would
    // at normal speed.
    EXPECT_EQ(unscaledCallFrame, 30);
    Time::SetTimeScale(1);
    // The scaled call gained nothing while time stood still and needs its full 0.5 s, 30 frames,
    // from here.
    eng.RunFrames(30);
    EXPECT_TRUE(scaledCall);
}

TEST_F(TweenTest, DelayedCallFiresOnceAtItsTimeScaledByTheTimeScale) {
    struct Case {
        float seconds;
        float timeScale;
        int frame;
    };
    // The frame is seconds / scale * 60: 0.5 s at double speed takes 15, and 2 s at half speed
    // takes 240. A zero delay must have fired by the first frame.
    const Case cases[] = {{0.5f, 1, 30}, {0.5f, 2, 15}, {2.0f, 0.5f, 240}, {0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at scale " + std::to_string(c.timeScale));
        Time::SetTimeScale(c.timeScale);
        int calls = 0;
        const int64_t start = Frame();
        Tween call = Tweens::DelayedCall(c.seconds, [&] { ++calls; });
        // If the call never fires, FramesUntil returns 1001, which matches no row.
        const int frames = FramesUntil([&] { return calls > 0; });
        EXPECT_EQ(frames, c.frame) << "started at frame " << start;
        // Another half second would expose a call that repeats.
        eng.RunFrames(30);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(call.IsActive());
    }
}

// --- Punch and path ---------------------------------------------------------------------

TEST_F(TweenTest, PunchSwingsOutAndComesBackExactlyToRest) {
    // `scale` picks PunchScale over PunchPosition. The remaining fields go to the tween as they
    // are, and `elasticity` also sets how far the object may swing past rest.
    struct Case {
        bool scale;
        Vector3 punch;
        float duration;
        int vibrato;
        float elasticity;
        Ease ease;
    };
    const Case cases[] = {
        {true, {0.1f, 0.1f, 1}, 0.3f, 5, 1, Ease::OutBounce},  // the popup's opening punch
        {false, {0, -30, 0}, 1.0f, 2, 0.5f, Ease::OutQuad},    // the pointing hint
        {false, {2, 0, 0}, 1.0f, 10, 0, Ease::Linear},
        {true, {-0.5f, 0.5f, 0}, 0.7f, 0, 1, Ease::InOutQuad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vibrato) + " vibrato, elasticity " + std::to_string(c.elasticity));
        Transform& t = NewTransform("Punched", {1, 2, 3});
        t.SetLocalScale({1, 1, 1});
        // Taken before the tween starts, since the object has to return to exactly this value.
        const Vector3 rest = c.scale ? t.localScale() : t.localPosition();
        if (c.scale) Tweens::PunchScale(t, c.punch, c.duration, c.vibrato, c.elasticity).SetEase(c.ease);
        else Tweens::PunchPosition(t, c.punch, c.duration, c.vibrato, c.elasticity).SetEase(c.ease);
        float furthest = 0;
        float furthestBack = 0;  // against the punch direction
        const Vector3 dir = glm::normalize(c.punch);
        // Rounded up so that a partial last frame still runs: 0.3 s gives 18 frames and 0.7 s
        // gives 42.
        const int frames = static_cast<int>(std::ceil(c.duration * 60));
        for (int i = 0; i < frames; ++i) {
            eng.RunFrames(1);
            const Vector3 off = (c.scale ? t.localScale() : t.localPosition()) - rest;
            furthest = std::max(furthest, glm::length(off));
            // Projects the offset on the punch direction and flips the sign, so only movement
            // behind rest counts. For a punch of (0, -30, 0), an offset of (0, 6, 0) gives 6.
            furthestBack = std::max(furthestBack, -glm::dot(off, dir));
        }
        EXPECT_EQ(c.scale ? t.localScale() : t.localPosition(), rest);
        // The lower bound fails a punch that hardly moves. The upper one keeps the swing within
        // the punch vector, with a little room for rounding.
        EXPECT_GT(furthest, 0.3f * glm::length(c.punch));
        EXPECT_LE(furthest, glm::length(c.punch) * 1.0001f);
        // A punch 30 long with elasticity 0.5 may swing back at most 15. With elasticity 0 it may
        // not pass rest at all.
        EXPECT_LE(furthestBack, c.elasticity * glm::length(c.punch) + 1e-5f);
        EXPECT_FALSE(Tweens::IsTweening(&t));
    }
}

TEST_F(TweenTest, PathRunsThroughTheWaypointsAtEvenSpeedAndRestartsFromTheFirst) {
    Transform& t = NewTransform("Hand", {0, 0, 0});
    // The first waypoint is where the hand already is, as the tutorial passes it.
    Tween path = Tweens::Path(t, {{0, 0, 0}, {10, 0, 0}, {10, 30, 0}}, 2.0f).SetEase(Ease::Linear).SetLoops(-1);
    // The legs are 10 and 30 long, 40 in total over 120 frames, so each frame covers a third of a
    // unit. Sharing the time equally between the legs would reach the corner at frame 60 instead
    // of 30.
    eng.RunFrames(15);  // an eighth of the length: 5 units
    ExpectVec(t.position(), {5, 0, 0}, 0.01f);
    eng.RunFrames(15);
    ExpectVec(t.position(), {10, 0, 0}, 0.01f);
    eng.RunFrames(60);
    // 90 frames cover 30 units: 10 along the first leg and 20 up the second.
    ExpectVec(t.position(), {10, 20, 0}, 0.01f);
    eng.RunFrames(33);  // 3 frames into the second pass
    ExpectVec(t.position(), {1, 0, 0}, 0.02f);
    EXPECT_TRUE(path.IsPlaying());

    Transform& local = NewTransform("Local", {1, 1, 1});
    // A single waypoint is enough, because the path begins at the object's current position.
    Tweens::LocalPath(local, {{1, 1, 5}}, 0.5f);
    eng.RunFrames(30);
    EXPECT_EQ(local.localPosition(), Vector3(1, 1, 5));
}

// --- Handles ----------------------------------------------------------------------------

TEST_F(TweenTest, StaleHandlesNeverReachTheTweenThatReusedTheirSlot) {
    Transform& t = NewTransform();
    // Lasts 6 frames, so after 10 it is over and its slot is free again.
    Tween first = Tweens::MoveX(t, 1, 0.1f);
    eng.RunFrames(10);
    ASSERT_FALSE(first.IsActive());
    Tween second = Tweens::MoveX(t, 5, 1.0f);
    // With equal indices, the index alone cannot tell the two handles apart, which is the
    // situation the calls below need.
    EXPECT_EQ(second.id().index, first.id().index);  // the slot was reused
    first.Kill();
    first.Pause();
    // Chained setters on a stale handle must also pass over the new tween. FAIL() contains a
    // return, so it is allowed here only because the lambda returns void.
    first.SetLoops(-1).OnComplete([] { FAIL() << "a stale handle changed a live tween"; });
    EXPECT_TRUE(second.IsPlaying());
    eng.RunFrames(60);
    EXPECT_EQ(t.position().x, 5.0f);
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill();  // an empty handle is harmless
}

TEST_F(TweenTest, BadDurationsAreLoggedAndPlayAsZero) {
    // Set up before the tweens are made, so that it is already listening when their warnings are
    // logged.
    LogCapture capture;
    int calls = 0;
    Tweens::DelayedCall(-1, [&] { ++calls; });
    Tweens::DelayedCall(std::nanf(""), [&] { ++calls; });
    // Endless loops of zero length could never use up a frame's time, so this one is expected to
    // run once and end.
    Tween endless = Tweens::DelayedCall(0, [&] { ++calls; }).SetLoops(-1);
    eng.RunFrames(1);
    // One call from each of the three tweens, all in the first frame.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(endless.IsActive());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Tween: a duration must be a finite number of seconds"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "an endless loop needs a duration above 0"));
}

}  // namespace
