/*
 * Checks the easing functions as plain numbers: the listed eases at their ends and outside their
 * range, chosen points of the curves against known values, the bounce curve arc by arc, and the
 * mapping between eases and their names. No engine or frame loop takes part; the tests call the
 * static functions of Easing directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/tween/easing.h"

using namespace engine;

namespace {

// The range and name tests loop over this hand-kept table, so a new ease is not covered by them
// until it is added here.
constexpr Ease kAllEases[] = {Ease::Linear,      Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                              Ease::InQuad,      Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                              Ease::OutCubic,    Ease::InOutCubic, Ease::InBounce,  Ease::OutBounce,
                              Ease::InOutBounce, Ease::InBack,     Ease::OutBack,   Ease::InOutBack};

TEST(Easing, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(std::string(Easing::Name(e)));
        // Exact equality, without a tolerance: a curve that ended at 0.9999999 would fail here.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Out of range and NaN clamp instead of extrapolating.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, std::nanf("")), 0.0f);
        // Just inside the ends the curve is close to them (no jump at the edges).
        EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.0f, 2e-3f);
        EXPECT_NEAR(Easing::Evaluate(e, 1 - 1e-4f), 1.0f, 2e-3f);
    }
}

TEST(Easing, MidpointsFollowTheirCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float s45 = std::sin(std::numbers::pi_v<float> / 4);
    // An Out curve is its In curve turned round, Out(t) = 1 - In(1 - t): InQuad at 0.5 is 0.5 *
    // 0.5 = 0.25, so OutQuad there is 0.75. InOut squeezes both into halves, so InOutQuad at 0.25
    // is 0.25 / 2 = 0.125, and at 0.75 it is 1 - 0.125 = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutSine, 0.5f, s45},
        {Ease::InSine, 0.5f, 1 - s45},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::OutBounce, 1.5f / 2.75f, 0.75f},
        // The Back curves overshoot by about a tenth, at the same point either way.
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Easing, OutBounceRisesFastThenBouncesBelowOneWithShrinkingDips) {
    // Four arcs: a quadratic rise to 1 at 1/2.75, then bounces whose lowest points are
    // 0.75, 0.9375 and 0.984375, touching 1 between them.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, 0.5f / 2.75f), 0.25f, 1e-5f);
    // Each dip lies midway between two touches of 1, for example 1.5 between 1 and 2, and its gap
    // to 1 is a quarter of the one before: 1/4, 1/16, 1/64.
    const float dips[] = {1.5f / 2.75f, 2.25f / 2.75f, 2.625f / 2.75f};
    const float depth[] = {0.75f, 0.9375f, 0.984375f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, dips[i]), depth[i], 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, 2 / 2.75f), 1.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, 2.5f / 2.75f), 1.0f, 1e-5f);
    for (int i = 0; i <= 1000; ++i) {
        const float v = Easing::Evaluate(Ease::OutBounce, static_cast<float>(i) / 1000);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f + 1e-6f);
    }
    // In and InOut mirror it.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBounce, 0.3f), 1 - Easing::Evaluate(Ease::OutBounce, 0.7f), 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutBounce, 0.5f), 0.5f, 1e-6f);
}

TEST(Easing, NamesRoundTripAndUnknownNamesAreNone) {
    for (Ease e : kAllEases) EXPECT_EQ(Easing::Parse(Easing::Name(e)), e);
    EXPECT_FALSE(Easing::Parse("OutElastic").has_value());
    // Same letters as OutSine but in lower case: the lookup respects case.
    EXPECT_FALSE(Easing::Parse("outsine").has_value());
}

}  // namespace
