// The closed-form tests checked against slow, independent references on random shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/core/math.h"
#include "engine/physics/geometry.h"

using namespace engine;
using namespace engine::geometry;

namespace {

struct RandomShapes {
    std::mt19937 rng{20240611};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vector3 Point(float range) { return {Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)}; }
    Quaternion Rotation() { return math::Euler(Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)); }
    OrientedBox Box(float range) {
        OrientedBox b;
        const Quaternion q = Rotation();
        b.center = Point(range);
        b.axis[0] = q * Vector3(1, 0, 0);
        b.axis[1] = q * Vector3(0, 1, 0);
        b.axis[2] = q * Vector3(0, 0, 1);
        b.half = {Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f)};
        return b;
    }
};

// Separating-axis test done the slow way: project all eight corners of both boxes.
bool SlowBoxBox(const OrientedBox& a, const OrientedBox& b) {
    auto corners = [](const OrientedBox& box, Vector3(&out)[8]) {
        for (int i = 0; i < 8; ++i)
            out[i] = box.center + box.axis[0] * (i & 1 ? box.half.x : -box.half.x) +
                     box.axis[1] * (i & 2 ? box.half.y : -box.half.y) +
                     box.axis[2] * (i & 4 ? box.half.z : -box.half.z);
    };
    Vector3 ca[8], cb[8];
    corners(a, ca);
    corners(b, cb);
    Vector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = a.axis[i];
    for (int i = 0; i < 3; ++i) axes[n++] = b.axis[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) axes[n++] = glm::cross(a.axis[i], b.axis[j]);
    for (const Vector3& axis : axes) {
        if (glm::dot(axis, axis) < 1e-8f) continue;
        float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
        for (int i = 0; i < 8; ++i) {
            amin = std::min(amin, glm::dot(ca[i], axis));
            amax = std::max(amax, glm::dot(ca[i], axis));
            bmin = std::min(bmin, glm::dot(cb[i], axis));
            bmax = std::max(bmax, glm::dot(cb[i], axis));
        }
        if (amax < bmin || bmax < amin) return false;
    }
    return true;
}

TEST(Geometry, BoxBoxAgreesWithCornerProjection) {
    RandomShapes r;
    int overlaps = 0;
    for (int i = 0; i < 4000; ++i) {
        const OrientedBox a = r.Box(1.5f);
        const OrientedBox b = r.Box(1.5f);
        const bool slow = SlowBoxBox(a, b);
        overlaps += slow;
        ASSERT_EQ(OverlapBoxBox(a, b), slow) << "case " << i;
    }
    EXPECT_GT(overlaps, 400) << "the sample should hold both outcomes";
    EXPECT_LT(overlaps, 3600);
}

// The four-lane test must give the one-axis-at-a-time answer in every case, including the
// ones where rounding decides: boxes that just touch, parallel and upright boxes (units
// turned about the vertical only), flat boxes, and the same box twice.
TEST(Geometry, BoxBoxInLanesAgreesWithTheScalarTestBitForBit) {
    RandomShapes r;
    const auto upright = [&](float range) {
        OrientedBox b = r.Box(range);
        const Quaternion q = math::Euler(0, r.Uniform(0, 360), 0);
        for (int k = 0; k < 3; ++k) b.axis[k] = q * Vector3(k == 0, k == 1, k == 2);
        b.center.y = 0;
        return b;
    };
    int differing = 0, overlaps = 0, cases = 0;
    auto check = [&](const OrientedBox& a, const OrientedBox& b) {
        const bool expected = OverlapBoxBoxScalar(a, b);
        overlaps += expected;
        ++cases;
        if (OverlapBoxBox(a, b) != expected) ++differing;
    };
    for (int i = 0; i < 20000; ++i) {
        const OrientedBox a = i % 2 ? upright(2) : r.Box(2);
        OrientedBox b = i % 3 ? upright(2) : r.Box(2);
        check(a, b);
        // Slid along a's first axis to where the faces meet, give or take a rounding step.
        b.center = a.center + a.axis[0] * (a.half.x + b.half.x) * (1 + r.Uniform(-1e-6f, 1e-6f));
        b.axis[0] = a.axis[0], b.axis[1] = a.axis[1], b.axis[2] = a.axis[2];
        check(a, b);
        OrientedBox flat = b;
        flat.half.y = 0;
        check(a, flat);
        check(a, a);
    }
    EXPECT_EQ(differing, 0) << "out of " << cases;
    EXPECT_GT(overlaps, cases / 10) << "the sample should hold both outcomes";
    EXPECT_LT(overlaps, cases - cases / 10);
}

// Upright boxes (units turned about the vertical) are decided on five axes. Slid to where
// they touch along each of those axes, at offsets from well inside to well apart: every
// verdict the short test is sure of must be the full test's, and clear cases must be sure.
TEST(Geometry, UprightBoxesAreDecidedAsTheFullTestDecidesThem) {
    RandomShapes r;
    const auto upright = [&](float yaw) {
        OrientedBox b;
        const Quaternion q = math::Euler(0, yaw, 0);
        for (int k = 0; k < 3; ++k) b.axis[k] = q * Vector3(k == 0, k == 1, k == 2);
        b.half = {r.Uniform(0.05f, 1.5f), r.Uniform(0.05f, 1.5f), r.Uniform(0.05f, 3)};
        b.center = r.Point(5);
        return b;
    };
    const float offsets[] = {-0.5f, -1e-2f, -1e-3f, -1e-4f, -1e-5f, -1e-6f, 0, 1e-6f, 1e-5f, 1e-4f, 1e-3f, 1e-2f, 0.5f};
    int wrong = 0, clear = 0, clearSure = 0, cases = 0;
    for (int i = 0; i < 3000; ++i) {
        // Facing the same way, opposite ways, square to each other, or anyhow.
        const float yaw = r.Uniform(0, 360);
        const float turns[] = {0, 180, 90, r.Uniform(0, 360)};
        const OrientedBox a = upright(yaw);
        OrientedBox b = upright(yaw + turns[i % 4]);
        // The axis to touch along: a's two footprint axes, b's, or the vertical.
        const int k = i % 5;
        const Vector3 n = k == 4 ? Vector3(0, 1, 0) : (k < 2 ? a : b).axis[k % 2 == 0 ? 0 : 2];
        const auto reach = [&](const OrientedBox& box) {
            float sum = 0;
            for (int j = 0; j < 3; ++j) sum += std::abs(glm::dot(box.axis[j], n)) * box.half[j];
            return sum;
        };
        for (const float off : offsets) {
            b.center = a.center + n * ((reach(a) + reach(b)) * (1 + off));
            const bool expected = OverlapBoxBoxScalar(a, b);
            const Verdict v = UprightBoxBox(a, b);
            ++cases;
            if (v != Verdict::Unsure && (v == Verdict::Overlap) != expected) ++wrong;
            if (std::abs(off) >= 1e-2f) {
                ++clear;
                clearSure += v != Verdict::Unsure;
            }
            ASSERT_EQ(OverlapBoxBox(a, b), expected) << "case " << i << " offset " << off;
        }
    }
    EXPECT_EQ(wrong, 0) << "out of " << cases;
    EXPECT_GT(clearSure, clear * 9 / 10) << "the short test should decide clear cases";
}

// Boxes not exactly upright, and shapes holding NaN or infinity, go to the full test.
TEST(Geometry, OnlyCleanUprightBoxesTakeTheShortTest) {
    OrientedBox upright;
    OrientedBox tilted;
    const Quaternion q = math::Euler(0.01f, 30, 0);
    for (int k = 0; k < 3; ++k) tilted.axis[k] = q * Vector3(k == 0, k == 1, k == 2);
    EXPECT_EQ(UprightBoxBox(upright, upright), Verdict::Overlap);
    EXPECT_EQ(UprightBoxBox(upright, tilted), Verdict::Unsure);
    EXPECT_EQ(UprightBoxBox(tilted, upright), Verdict::Unsure);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector3 center;
        Vector3 half;
    };
    const Case odd[] = {{{nan, 0, 0}, {0.5f, 0.5f, 0.5f}},
                        {{0, 0, 0}, {nan, 0.5f, 0.5f}},
                        {{inf, 0, 0}, {0.5f, 0.5f, 0.5f}},
                        {{0, 0, 0}, {0.5f, inf, 0.5f}}};
    for (const Case& c : odd) {
        OrientedBox b = upright;
        b.center = c.center;
        b.half = c.half;
        EXPECT_EQ(UprightBoxBox(upright, b), Verdict::Unsure) << c.center.x << " " << c.half.x << " " << c.half.y;
        EXPECT_EQ(OverlapBoxBox(upright, b), OverlapBoxBoxScalar(upright, b));
    }
}

TEST(Geometry, SegmentDistancesAgreeWithDenseSampling) {
    RandomShapes r;
    for (int i = 0; i < 300; ++i) {
        const OrientedBox box = r.Box(1);
        const Vector3 a = r.Point(3), b = r.Point(3), c = r.Point(3), d = r.Point(3);
        float slowBox = 1e30f, slowSeg = 1e30f;
        constexpr int kSteps = 2000;
        for (int k = 0; k <= kSteps; ++k) {
            const Vector3 p = a + (b - a) * (static_cast<float>(k) / kSteps);
            slowBox = std::min(slowBox, SqDistancePointBox(p, box));
            slowSeg = std::min(slowSeg, SqDistancePointSegment(p, c, d));
        }
        const float tol = 2e-3f * (1 + slowBox);
        EXPECT_NEAR(SqDistanceSegmentBox(a, b, box), slowBox, tol) << "segment-box case " << i;
        EXPECT_LE(SqDistanceSegmentBox(a, b, box), slowBox + 1e-5f) << "never above a sampled distance";
        EXPECT_NEAR(SqDistanceSegmentSegment(a, b, c, d), slowSeg, 2e-3f * (1 + slowSeg)) << "segment-segment " << i;
    }
}

TEST(Geometry, CapsuleNearABoxCornerIsDecidedByItsRadius) {
    OrientedBox box;  // unit half extents at the origin
    box.half = {1, 1, 1};
    // The segment x + y = 3 passes the corner (1, 1) at 1/sqrt(2).
    const Shape b = Shape::Of(box);
    EXPECT_FALSE(Overlap(b, Shape::Of(Capsule{{3, 0, 0}, {0, 3, 0}, 0.70f})));
    EXPECT_TRUE(Overlap(b, Shape::Of(Capsule{{3, 0, 0}, {0, 3, 0}, 0.72f})));
    EXPECT_TRUE(Overlap(Shape::Of(Capsule{{-3, 0, 0}, {3, 0, 0}, 0.01f}), b)) << "a segment through the box";
}

// A ray's reported entry point lies on the surface, and just before it the ray is outside.
TEST(Geometry, RayEntryPointsLieOnTheSurface) {
    RandomShapes r;
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        Shape s;
        switch (i % 3) {
            case 0: s = Shape::Of(r.Box(0.5f)); break;
            case 1: s = Shape::Of(Sphere{r.Point(0.5f), r.Uniform(0.2f, 1.5f)}); break;
            default: s = Shape::Of(Capsule{r.Point(1), r.Point(1), r.Uniform(0.1f, 1)}); break;
        }
        const Vector3 origin = r.Point(4);
        const Vector3 toward = glm::normalize(r.Point(0.8f) - origin);
        if (glm::distance(ClosestPoint(s, origin), origin) < 1e-4f) continue;  // origin inside
        float t = 0;
        Vector3 n(0);
        if (!Raycast(s, origin, toward, 100, t, n)) {
            for (int k = 0; k <= 400; ++k) {
                const Vector3 p = origin + toward * (static_cast<float>(k) * 0.02f);
                ASSERT_GT(glm::distance(ClosestPoint(s, p), p), 1e-5f) << "missed ray passes through, case " << i;
            }
            continue;
        }
        ++hits;
        const Vector3 p = origin + toward * t;
        EXPECT_LT(glm::distance(ClosestPoint(s, p), p), 1e-3f) << "entry inside or on the shape, case " << i;
        const Vector3 before = origin + toward * std::max(0.0f, t - 1e-2f);
        EXPECT_GT(glm::distance(ClosestPoint(s, before), before), 1e-4f) << "outside just before entry, case " << i;
        EXPECT_LT(glm::dot(n, toward), 1e-4f) << "normal faces the ray, case " << i;
    }
    EXPECT_GT(hits, 500);
}

}  // namespace
