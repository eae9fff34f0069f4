#pragma once
// World-space shapes of the colliders and the exact tests between them. Plain data and
// free functions, so queries, triggers and tests share one set of formulas.
//
// Conventions: touching counts as overlapping; a ray whose origin lies inside a shape
// does not hit that shape (a ray reports surfaces it enters).
#include "engine/core/math.h"
#include "engine/physics/bounds.h"

namespace engine::geometry {

struct OrientedBox {
    Vector3 center{0, 0, 0};
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit, orthogonal
    Vector3 half{0.5f, 0.5f, 0.5f};
};

struct Sphere {
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
};

// The points within `radius` of the segment a-b.
struct Capsule {
    Vector3 a{0, 0, 0};
    Vector3 b{0, 0, 0};
    float radius = 0.5f;
};

struct Shape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    OrientedBox box;
    Sphere sphere;
    Capsule capsule;

    static Shape Of(const OrientedBox& b) {
        Shape s;
        s.kind = Kind::Box;
        s.box = b;
        return s;
    }
    static Shape Of(const Sphere& sp) {
        Shape s;
        s.kind = Kind::Sphere;
        s.sphere = sp;
        return s;
    }
    static Shape Of(const Capsule& c) {
        Shape s;
        s.kind = Kind::Capsule;
        s.capsule = c;
        return s;
    }
};

Bounds BoundsOf(const Shape& shape);
bool Overlap(const Shape& a, const Shape& b);
Vector3 ClosestPoint(const Shape& shape, const Vector3& point);

// Ray against a shape. `direction` must be unit length. On a hit within [0, maxDistance]
// writes the entry distance and the outward normal there.
bool Raycast(const Shape& shape, const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
             Vector3& normal);

// Building blocks, exposed for tests.
// The separating-axis test below, answered first by UprightBoxBox when both boxes stand
// upright and it is sure.
bool OverlapBoxBox(const OrientedBox& a, const OrientedBox& b);
// Two boxes turned about the vertical only (their second axis exactly world up) overlap
// when their heights overlap and their footprints do: five axes instead of fifteen.
// Within a band of a ten-thousandth of the boxes' size around touching it answers
// Unsure, so whatever it is sure of, the separating-axis test answers the same (its
// small widening of every axis and its rounding stay inside the band).
enum class Verdict { Apart, Overlap, Unsure };
Verdict UprightBoxBox(const OrientedBox& a, const OrientedBox& b);
// The same test one axis at a time, the plain form OverlapBoxBox computes four lanes at
// a time; the two agree bit for bit (tests hold them to it).
bool OverlapBoxBoxScalar(const OrientedBox& a, const OrientedBox& b);
float SqDistancePointBox(const Vector3& p, const OrientedBox& box);
float SqDistancePointSegment(const Vector3& p, const Vector3& a, const Vector3& b);
float SqDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);
float SqDistanceSegmentBox(const Vector3& a, const Vector3& b, const OrientedBox& box);

}  // namespace engine::geometry
