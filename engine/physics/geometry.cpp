/*
 * Answers bounds, distance, closest-point, overlap and ray queries for boxes, spheres and capsules
 * in world space. Overlap and Raycast choose a routine by shape kind, and Overlap swaps its
 * arguments so that each mixed pair is written once. Pairs with a round shape come down to a
 * squared distance compared with a squared radius or radius sum, which avoids square roots. Box
 * pairs try a cheap test for upright boxes first and fall back to a full separating-axis test in
 * lanes. The sphere and capsule ray formulas need a direction of length one.
 */
#include "engine/physics/geometry.h"

#include "engine/physics/lanes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::geometry {
namespace {

// Shared by the near-parallel slab test in RayBox, the along-the-axis test in RayCapsule and the
// padding of AbsR in both box tests, so a change here moves all of them.
constexpr float kParallelEpsilon = 1e-6f;

using lanes::LaneMask;
using lanes::Lanes;
inline Lanes LaneAbs(Lanes v) { return lanes::Abs(v); }

using Matrix3Rows = float[3][3];

// Box-box separating-axis test on the cross product of A's axis I and B's axis J.
template <int I, int J>
inline bool EdgeAxisSeparates(const Matrix3Rows& R, const Matrix3Rows& AbsR, const float (&t)[3], const float (&ea)[3],
                              const float (&eb)[3]) {
    constexpr int i1 = (I + 1) % 3, i2 = (I + 2) % 3, j1 = (J + 1) % 3, j2 = (J + 2) % 3;
    // In A's frame the axis for I = 0, J = 0 is (0, -R[2][0], R[1][0]), which gives ra = ea[1] *
    // AbsR[2][0] + ea[2] * AbsR[1][0]. The axis is not normalised; both sides of the compare scale
    // by the same length, so the answer holds.
    const float ra = ea[i1] * AbsR[i2][J] + ea[i2] * AbsR[i1][J];
    const float rb = eb[j1] * AbsR[I][j2] + eb[j2] * AbsR[I][j1];
    return std::abs(t[i2] * R[i1][J] - t[i1] * R[i2][J]) > ra + rb;
}

// Dot products undo the box's rotation only while its axes are orthogonal and of length one.
// Lengths then stay the same, so distances found in box space hold in world space.
Vector3 ToLocal(const OrientedBox& box, const Vector3& p) {
    const Vector3 d = p - box.center;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

Vector3 DirectionToLocal(const OrientedBox& box, const Vector3& d) {
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of no length is its own closest point; returning here avoids dividing by zero
    // below.
    if (len2 <= 0) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// First entry of the ray into a sphere, for an origin outside it.
bool RaySphere(const Vector3& center, float radius, const Vector3& o, const Vector3& d, float& t) {
    // With d of length one, the sphere equation becomes t^2 + 2bt + c = 0. For a centre 5 ahead
    // and radius 1, b = -5, c = 24 and disc = 1, so the ray enters at t = 4.
    const Vector3 m = o - center;
    const float b = glm::dot(m, d);
    const float c = glm::dot(m, m) - radius * radius;
    if (c > 0 && b > 0) return false;  // outside and pointing away
    const float disc = b * b - c;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// Slab method in box space: the ray enters the box at its latest slab entry, provided that comes
// no later than the earliest exit. An origin inside or on the surface gives no hit.
bool RayBox(const OrientedBox& box, const Vector3& origin, const Vector3& direction, float& distance, Vector3& normal) {
    const Vector3 o = ToLocal(box, origin);
    const Vector3 d = DirectionToLocal(box, direction);
    if (std::abs(o.x) <= box.half.x && std::abs(o.y) <= box.half.y && std::abs(o.z) <= box.half.z) return false;
    // Starting at 0 rejects a box behind the origin, whose exit time is negative.
    float tmin = 0;
    float tmax = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallelEpsilon) {
            // A ray parallel to the slab never crosses its faces: outside it misses, inside the
            // slab sets no limit. This also keeps tiny values out of the division.
            if (std::abs(o[i]) > box.half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        // With half 1, o = -3 and d = 1 the times are 2 and 4 and the normal points to the minus
        // side. From o = 3 with d = -1 they come out as 4 and 2, so they are swapped and the sign
        // turns.
        float t1 = (-box.half[i] - o[i]) * inv;
        float t2 = (box.half[i] - o[i]) * inv;
        float sign = -1;  // entering through the -half face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tmin) {  // the origin is outside, so some slab is entered at t > 0
            tmin = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (enterAxis < 0) return false;
    distance = tmin;
    normal = box.axis[enterAxis] * enterSign;
    return true;
}

// Treats the capsule as a cylinder side plus a sphere at each end and keeps the nearest entry. The
// quadratic is scaled by baba, so the axis need not be normalised.
bool RayCapsule(const Capsule& cap, const Vector3& o, const Vector3& d, float& distance, Vector3& normal) {
    if (SqDistancePointSegment(o, cap.a, cap.b) <= cap.radius * cap.radius) return false;
    float best = std::numeric_limits<float>::infinity();
    // The cylinder part: solve |(o + t d - a) x axis|^2 = r^2 within the segment's span.
    const Vector3 ba = cap.b - cap.a;
    const float baba = glm::dot(ba, ba);
    if (baba > 0) {
        const Vector3 oa = o - cap.a;
        const float bard = glm::dot(ba, d);
        const float baoa = glm::dot(ba, oa);
        const float qa = baba - bard * bard;
        // qa falls to zero as the ray lines up with the axis. Such a ray can enter only through an
        // end, so it is left to the spheres.
        if (qa > kParallelEpsilon * baba) {
            const float qb = baba * glm::dot(oa, d) - baoa * bard;
            const float qc = baba * glm::dot(oa, oa) - baoa * baoa - cap.radius * cap.radius * baba;
            const float disc = qb * qb - qa * qc;
            if (disc >= 0) {
                const float t = (-qb - std::sqrt(disc)) / qa;
                const float y = baoa + t * bard;
                // y runs from 0 at cap.a to baba at cap.b; a root beyond that lies on the endless
                // cylinder, not on the capsule.
                if (t >= 0 && y >= 0 && y <= baba) best = t;
            }
        }
    }
    float t = 0;
    // A sphere root deeper inside the capsule cannot win wrongly: the ray starts outside and must
    // cross the surface first, so the smallest root is the entry.
    if (RaySphere(cap.a, cap.radius, o, d, t)) best = std::min(best, t);
    if (RaySphere(cap.b, cap.radius, o, d, t)) best = std::min(best, t);
    if (!std::isfinite(best)) return false;
    distance = best;
    const Vector3 p = o + d * best;
    const Vector3 n = p - ClosestPointOnSegment(p, cap.a, cap.b);
    const float len = glm::length(n);
    // With a zero radius the hit lies on the segment itself and has no outward direction, so the
    // normal faces back along the ray.
    normal = len > 0 ? n / len : -d;
    return true;
}

}  // namespace

Bounds BoundsOf(const Shape& shape) {
    Bounds out;
    switch (shape.kind) {
        case Shape::Kind::Box: {
            const OrientedBox& b = shape.box;
            Vector3 e(0);
            // The reach along a world axis is the sum of what each box axis adds. A cube with half
            // size 1 turned 45 degrees about Y reaches 0.707 + 0.707 = 1.414 along X.
            for (int i = 0; i < 3; ++i) e += glm::abs(b.axis[i]) * b.half[i];
            out.SetCenter(b.center);
            out.SetExtents(e);
            break;
        }
        case Shape::Kind::Sphere:
            out.SetCenter(shape.sphere.center);
            out.SetExtents(Vector3(shape.sphere.radius));
            break;
        case Shape::Kind::Capsule: {
            const Capsule& c = shape.capsule;
            const Vector3 r(c.radius);
            out.SetMinMax(glm::min(c.a, c.b) - r, glm::max(c.a, c.b) + r);
            break;
        }
    }
    return out;
}

float SqDistancePointBox(const Vector3& p, const OrientedBox& box) {
    const Vector3 l = ToLocal(box, p);
    float sq = 0;
    for (int i = 0; i < 3; ++i) {
        // Negative between the faces, where the axis adds nothing, so a point inside gives 0. With
        // half sizes of 1, a local point (4, 5, 0) has excesses 3 and 4 and gives 25.
        const float excess = std::abs(l[i]) - box.half[i];
        if (excess > 0) sq += excess * excess;
    }
    return sq;
}

float SqDistancePointSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 d = p - ClosestPointOnSegment(p, a, b);
    return glm::dot(d, d);
}

// Finds the closest points p1 + s d1 and p2 + t d2 by choosing s for the endless lines, clamping
// it, and taking the best t for that s. Segments of no length are handled apart, because a or e
// would be a zero divisor.
float SqDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    constexpr float kEps = 1e-12f;
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0;
    float t = 0;
    if (a <= kEps && e <= kEps) {
        return glm::dot(r, r);
    }
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // denom nears zero for parallel segments, where no single s is best; 0 serves as a
            // start and t is fitted to it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                // Clamping t changes which s is best, so s is solved again. For (0,0,0)-(2,0,0)
                // and (1,3,0)-(1,1,0), t comes out as 1.5 and becomes 1, s is 0.5 and the result
                // is 1.
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

float SqDistanceSegmentBox(const Vector3& a, const Vector3& b, const OrientedBox& box) {
    // In box space the squared distance of P(t) = p + t v to the box is a convex sum of
    // per-axis quadratics that change form only where a coordinate crosses a face plane.
    // Between those breakpoints it is one quadratic, minimised in closed form.
    const Vector3 p = ToLocal(box, a);
    const Vector3 v = DirectionToLocal(box, b - a);
    // Room for both ends and at most two face crossings on each of three axes: 2 + 6 = 8.
    std::array<float, 8> cuts{};
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (v[i] == 0) continue;
        for (float face : {-box.half[i], box.half[i]}) {
            float t = (face - p[i]) / v[i];
            if (!(t > 0 && t < 1)) continue;
            int at = n++;  // insertion keeps the cuts sorted
            for (; at > 0 && cuts[static_cast<size_t>(at - 1)] > t; --at)
                cuts[static_cast<size_t>(at)] = cuts[static_cast<size_t>(at - 1)];
            cuts[static_cast<size_t>(at)] = t;
        }
    }
    cuts[static_cast<size_t>(n++)] = 1;
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = cuts[static_cast<size_t>(k)];
        const float t1 = cuts[static_cast<size_t>(k) + 1];
        const float mid = 0.5f * (t0 + t1);
        // f(t) = A t^2 + B t + C on this interval.
        float A = 0, B = 0, C = 0;
        // The midpoint tells which side of each slab the whole interval lies on. With half sizes
        // of 1 and a local segment from (-3,2,0) to (3,2,0), the cuts are 0, 1/3, 2/3 and 1. The
        // first interval has A = 36, B = -24 and C = 5, so t = 1/3 and the squared distance is 1.
        for (int i = 0; i < 3; ++i) {
            const float x = p[i] + v[i] * mid;
            float offset;
            if (x > box.half[i]) offset = p[i] - box.half[i];
            else if (x < -box.half[i]) offset = p[i] + box.half[i];
            else continue;
            A += v[i] * v[i];
            B += 2 * offset * v[i];
            C += offset * offset;
        }
        float t = t0;
        if (A > 0) t = std::clamp(-B / (2 * A), t0, t1);
        best = std::min(best, std::max(0.0f, (A * t + B) * t + C));
        if (best == 0) break;
    }
    return best;
}

// Separating-axis test in a's frame: the boxes are apart when, on one of fifteen axes, the
// distance between centres exceeds the sum of both half projections. Two cubes with half size 1
// and centres 2.5 apart along a shared axis separate there, since 2.5 > 1 + 1. Touching counts as
// overlap because each compare is strict.
bool OverlapBoxBoxScalar(const OrientedBox& a, const OrientedBox& b) {
    // Plain arrays: glm vectors indexed at run time go through a switch. The arithmetic
    // is glm's, term for term (dot = x*x' + y*y' + z*z', left to right).
    const auto dot = [](const Vector3& u, const Vector3& v) {
        const float x = u.x * v.x, y = u.y * v.y, z = u.z * v.z;
        return x + y + z;
    };
    float R[3][3];
    float AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = dot(a.axis[i], b.axis[j]);
            // The epsilon keeps near-parallel edge pairs from making a zero cross axis.
            AbsR[i][j] = std::abs(R[i][j]) + kParallelEpsilon;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {dot(d, a.axis[0]), dot(d, a.axis[1]), dot(d, a.axis[2])};
    const float ea[3] = {a.half.x, a.half.y, a.half.z};
    const float eb[3] = {b.half.x, b.half.y, b.half.z};
    float ra, rb;
    for (int i = 0; i < 3; ++i) {
        ra = ea[i];
        rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        ra = ea[0] * AbsR[0][i] + ea[1] * AbsR[1][i] + ea[2] * AbsR[2][i];
        rb = eb[i];
        if (std::abs(t[0] * R[0][i] + t[1] * R[1][i] + t[2] * R[2][i]) > ra + rb) return false;
    }
    // The nine edge-edge axes A_i x B_j, in that order, with their indices fixed at
    // compile time (most pairs a query meets do overlap, so all fifteen axes run).
    return !(EdgeAxisSeparates<0, 0>(R, AbsR, t, ea, eb) || EdgeAxisSeparates<0, 1>(R, AbsR, t, ea, eb) ||
             EdgeAxisSeparates<0, 2>(R, AbsR, t, ea, eb) || EdgeAxisSeparates<1, 0>(R, AbsR, t, ea, eb) ||
             EdgeAxisSeparates<1, 1>(R, AbsR, t, ea, eb) || EdgeAxisSeparates<1, 2>(R, AbsR, t, ea, eb) ||
             EdgeAxisSeparates<2, 0>(R, AbsR, t, ea, eb) || EdgeAxisSeparates<2, 1>(R, AbsR, t, ea, eb) ||
             EdgeAxisSeparates<2, 2>(R, AbsR, t, ea, eb));
}

namespace {
// True for a box turned about the world Y axis alone. The compares are exact, so the slightest
// tilt sends the pair to the full test.
bool Upright(const OrientedBox& b) {
    return b.axis[1].x == 0 && b.axis[1].y == 1 && b.axis[1].z == 0 && b.axis[0].y == 0 && b.axis[2].y == 0;
}
}  // namespace

// Two upright boxes are footprints raised to a height, so four footprint normals and Y replace the
// fifteen axes. A definite verdict is given only when it is clear by a margin; OverlapBoxBox
// settles the rest.
Verdict UprightBoxBox(const OrientedBox& a, const OrientedBox& b) {
    if (!Upright(a) || !Upright(b)) return Verdict::Unsure;
    const Vector3 d = b.center - a.center;
    const float ea0 = a.half.x, ea2 = a.half.z, eb0 = b.half.x, eb2 = b.half.z;
    const auto flat = [](const Vector3& u, const Vector3& v) { return u.x * v.x + u.z * v.z; };
    const Vector3 &a0 = a.axis[0], &a2 = a.axis[2], &b0 = b.axis[0], &b2 = b.axis[2];
    const float c00 = std::abs(flat(a0, b0)), c02 = std::abs(flat(a0, b2)), c20 = std::abs(flat(a2, b0)),
                c22 = std::abs(flat(a2, b2));
    // The footprints' four edge normals (a's two axes, then b's), then the heights.
    const Lanes along = LaneAbs(Lanes{flat(d, a0), flat(d, a2), flat(d, b0), flat(d, b2)});
    const Lanes reach{ea0 + eb0 * c00 + eb2 * c02, ea2 + eb0 * c20 + eb2 * c22, eb0 + ea0 * c00 + ea2 * c20,
                      eb2 + ea0 * c02 + ea2 * c22};
    const Lanes gap = along - reach;
    const float gapY = std::abs(d.y) - (a.half.y + b.half.y);
    // The margin grows with the sizes and the distance, as rounding error does. Two cubes with
    // half size 1, aligned and 3 apart on X, give size 9 and band 0.0009; the gap of 1 is far
    // above it, so they are Apart. Touching boxes fall within the band and end as Unsure.
    const float size = ea0 + a.half.y + ea2 + eb0 + b.half.y + eb2 + std::abs(d.x) + std::abs(d.y) + std::abs(d.z);
    const float band = 1e-4f * size;
    const Lanes bandV{band, band, band, band};
    const LaneMask apart = gap > bandV, inside = gap < -bandV;
    // NaN fails every compare and ends as Unsure.
    if (apart[0] | apart[1] | apart[2] | apart[3] | (gapY > band)) return Verdict::Apart;
    if (inside[0] & inside[1] & inside[2] & inside[3] & (gapY < -band)) return Verdict::Overlap;
    return Verdict::Unsure;
}

bool OverlapBoxBox(const OrientedBox& a, const OrientedBox& b) {
    if (const Verdict v = UprightBoxBox(a, b); v != Verdict::Unsure) return v == Verdict::Overlap;
    // The scalar test above, four lanes at a time: each lane holds exactly what the
    // scalar code computes for that index (same products, same order of additions; the
    // lanes are only moved between vectors, never recombined), so the answer is the same
    // bit for bit; lane 3 is zero and never separates. Every query runs this against
    // every nearby collider, and most of those pairs do overlap, so all fifteen axes run.
    using V = Lanes;
    // Each vector holds one coordinate of all three axes, so a single expression yields three dot
    // products at once.
    const V ax{a.axis[0].x, a.axis[1].x, a.axis[2].x, 0}, ay{a.axis[0].y, a.axis[1].y, a.axis[2].y, 0},
        az{a.axis[0].z, a.axis[1].z, a.axis[2].z, 0};
    const V bx{b.axis[0].x, b.axis[1].x, b.axis[2].x, 0}, by{b.axis[0].y, b.axis[1].y, b.axis[2].y, 0},
        bz{b.axis[0].z, b.axis[1].z, b.axis[2].z, 0};
    const V eps{kParallelEpsilon, kParallelEpsilon, kParallelEpsilon, kParallelEpsilon};

    // Rows of R (lane j: R[i][j]) and of AbsR.
    V r[3], ar[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = (a.axis[i].x * bx + a.axis[i].y * by) + a.axis[i].z * bz;
        ar[i] = LaneAbs(r[i]) + eps;
    }
    // Columns of AbsR (lane i: AbsR[i][j]), and its rows turned by one and two places
    // (lane j: AbsR[i][(j+1)%3], AbsR[i][(j+2)%3]).
    V ac[3], ar1[3], ar2[3];
    // The test on A's faces needs a sum over j for every i, so AbsR is turned to put i in the
    // lanes.
    for (int j = 0; j < 3; ++j) ac[j] = V{ar[0][j], ar[1][j], ar[2][j], 0};
    for (int i = 0; i < 3; ++i) {
        ar1[i] = V{ar[i][1], ar[i][2], ar[i][0], 0};
        ar2[i] = V{ar[i][2], ar[i][0], ar[i][1], 0};
    }
    const Vector3 d = b.center - a.center;
    const V t = (d.x * ax + d.y * ay) + d.z * az;
    const float ts[3] = {t[0], t[1], t[2]};
    const float ea[3] = {a.half.x, a.half.y, a.half.z};
    const float eb[3] = {b.half.x, b.half.y, b.half.z};
    const V va{ea[0], ea[1], ea[2], 0}, vb{eb[0], eb[1], eb[2], 0};
    const V vb1{eb[1], eb[2], eb[0], 0}, vb2{eb[2], eb[0], eb[1], 0};

    // A's faces (lane i), then B's faces (lane j), then edge axes A_i x B_j (lane j).
    LaneMask separated = LaneAbs(t) > va + ((eb[0] * ac[0] + eb[1] * ac[1]) + eb[2] * ac[2]);
    separated |=
        LaneAbs((ts[0] * r[0] + ts[1] * r[1]) + ts[2] * r[2]) > ((ea[0] * ar[0] + ea[1] * ar[1]) + ea[2] * ar[2]) + vb;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        const V ra = ea[i1] * ar[i2] + ea[i2] * ar[i1];
        // Lane j pairs eb[(j+1)%3] with AbsR[i][(j+2)%3] and the reverse, which is rb of
        // EdgeAxisSeparates for J = 0, 1 and 2 together.
        const V rb = vb1 * ar2[i] + vb2 * ar1[i];
        separated |= LaneAbs(ts[i2] * r[i1] - ts[i1] * r[i2]) > ra + rb;
    }
    return !(separated[0] | separated[1] | separated[2] | separated[3]);
}

bool Overlap(const Shape& a, const Shape& b) {
    using K = Shape::Kind;
    if (a.kind == K::Box) {
        switch (b.kind) {
            case K::Box: return OverlapBoxBox(a.box, b.box);
            case K::Sphere: return SqDistancePointBox(b.sphere.center, a.box) <= b.sphere.radius * b.sphere.radius;
            case K::Capsule:
                return SqDistanceSegmentBox(b.capsule.a, b.capsule.b, a.box) <= b.capsule.radius * b.capsule.radius;
        }
    }
    // Here a is not a box, so the swapped call lands in the branch above and goes no deeper.
    if (b.kind == K::Box) return Overlap(b, a);
    if (a.kind == K::Sphere) {
        if (b.kind == K::Sphere) {
            const float r = a.sphere.radius + b.sphere.radius;
            const Vector3 d = a.sphere.center - b.sphere.center;
            return glm::dot(d, d) <= r * r;
        }
        const float r = a.sphere.radius + b.capsule.radius;
        return SqDistancePointSegment(a.sphere.center, b.capsule.a, b.capsule.b) <= r * r;
    }
    if (b.kind == K::Sphere) return Overlap(b, a);
    const float r = a.capsule.radius + b.capsule.radius;
    return SqDistanceSegmentSegment(a.capsule.a, a.capsule.b, b.capsule.a, b.capsule.b) <= r * r;
}

Vector3 ClosestPoint(const Shape& shape, const Vector3& point) {
    switch (shape.kind) {
        case Shape::Kind::Box: {
            const OrientedBox& b = shape.box;
            // Clamping in box space moves only the coordinates beyond a face: with half sizes of
            // 1, (3, 0.5, -2) becomes (1, 0.5, -1).
            const Vector3 l = glm::clamp(ToLocal(b, point), -b.half, b.half);
            return b.center + b.axis[0] * l.x + b.axis[1] * l.y + b.axis[2] * l.z;
        }
        case Shape::Kind::Sphere: {
            const Vector3 d = point - shape.sphere.center;
            const float len = glm::length(d);
            // The inside case returns the point first, so for a radius of zero or more len is
            // above zero when it divides.
            return len <= shape.sphere.radius ? point : shape.sphere.center + d * (shape.sphere.radius / len);
        }
        case Shape::Kind::Capsule: {
            const Capsule& c = shape.capsule;
            const Vector3 on = ClosestPointOnSegment(point, c.a, c.b);
            const Vector3 d = point - on;
            const float len = glm::length(d);
            return len <= c.radius ? point : on + d * (c.radius / len);
        }
    }
    return point;
}

// Writes distance and normal only on a hit, so the caller's values survive a miss. An origin
// inside or on the shape counts as a miss for all three kinds.
bool Raycast(const Shape& shape, const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
             Vector3& normal) {
    float t = 0;
    Vector3 n(0);
    bool hit = false;
    switch (shape.kind) {
        case Shape::Kind::Box: hit = RayBox(shape.box, origin, direction, t, n); break;
        case Shape::Kind::Sphere: {
            const Sphere& s = shape.sphere;
            const Vector3 m = origin - s.center;
            if (glm::dot(m, m) <= s.radius * s.radius) return false;
            hit = RaySphere(s.center, s.radius, origin, direction, t);
            if (hit) n = glm::normalize(origin + direction * t - s.center);
            break;
        }
        case Shape::Kind::Capsule: hit = RayCapsule(shape.capsule, origin, direction, t, n); break;
    }
    // The ray helpers know no limit, so range is checked here; a hit at exactly maxDistance
    // counts.
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

}  // namespace engine::geometry
