#pragma once
// Matrix products on four float lanes at a time (GCC/Clang vector extensions: SSE on
// x86, NEON on ARM). Each lane does the same multiplications and additions, in the same
// order, as glm's column code, so the results are bit for bit those of glm; they only
// run several times faster than glm's generic code, which the compiler leaves scalar
// and out of line. The transforms' world matrices are built with these every frame.
#include <cstring>

#include "engine/core/math.h"

namespace engine::math::lanes {

using Lanes = float __attribute__((vector_size(16)));

inline Lanes Load(const Vector4& v) {
    Lanes l;
    std::memcpy(&l, &v, sizeof l);
    return l;
}

inline void Store(Vector4& v, const Lanes& l) { std::memcpy(&v, &l, sizeof l); }

// glm's a * b: column j is ((a0 * b[j][0] + a1 * b[j][1]) + a2 * b[j][2]) + a3 * b[j][3].
inline Matrix4 Mul(const Matrix4& a, const Matrix4& b) {
    const Lanes a0 = Load(a[0]), a1 = Load(a[1]), a2 = Load(a[2]), a3 = Load(a[3]);
    Matrix4 r;
    for (int j = 0; j < 4; ++j) {
        const Vector4& c = b[j];
        Store(r[j], a0 * c[0] + a1 * c[1] + a2 * c[2] + a3 * c[3]);
    }
    return r;
}

// Column j of Mul(a, b) alone, given b's column j.
inline Vector4 MulColumn(const Matrix4& a, const Vector4& c) {
    Vector4 r;
    Store(r, Load(a[0]) * c[0] + Load(a[1]) * c[1] + Load(a[2]) * c[2] + Load(a[3]) * c[3]);
    return r;
}

// glm's m * v: (m0 * v.x + m1 * v.y) + (m2 * v.z + m3 * v.w).
inline Vector4 Apply(const Matrix4& m, const Vector4& v) {
    Vector4 r;
    Store(r, (Load(m[0]) * v[0] + Load(m[1]) * v[1]) + (Load(m[2]) * v[2] + Load(m[3]) * v[3]));
    return r;
}

// glm::scale(glm::translate(Matrix4(1), p) * glm::mat4_cast(q), s).
inline Matrix4 TRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
    const Lanes e0{1, 0, 0, 0}, e1{0, 1, 0, 0}, e2{0, 0, 1, 0}, e3{0, 0, 0, 1};
    // translate: column 3 is ((e0 * p.x + e1 * p.y) + e2 * p.z) + e3.
    const Lanes t3 = e0 * p.x + e1 * p.y + e2 * p.z + e3;
    const Matrix4 rot = glm::mat4_cast(q);
    Matrix4 r;
    // The translation times the rotation, then glm::scale's columns times s.
    for (int j = 0; j < 4; ++j) {
        const Vector4& c = rot[j];
        const Lanes col = e0 * c[0] + e1 * c[1] + e2 * c[2] + t3 * c[3];
        Store(r[j], j < 3 ? col * s[j] : col);
    }
    return r;
}

// The last column of TRS(p, q, s) whatever q and s: mat4_cast's last column is (0, 0, 0, 1),
// so it is (+0 + +0 + +0) + t3 * 1, which is t3 (whose lanes are never -0, see t3 above).
inline Vector4 TranslationColumn(const Vector3& p) {
    const Lanes e0{1, 0, 0, 0}, e1{0, 1, 0, 0}, e2{0, 0, 1, 0}, e3{0, 0, 0, 1};
    const Lanes t3 = e0 * p.x + e1 * p.y + e2 * p.z + e3;
    Vector4 r;
    Store(r, e0 * 0.0f + e1 * 0.0f + e2 * 0.0f + t3 * 1.0f);
    return r;
}

}  // namespace engine::math::lanes
