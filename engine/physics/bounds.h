#pragma once
// An axis-aligned box in world space, kept as centre and extents (half the size).
#include <cmath>

#include "engine/core/math.h"

namespace engine {

class Bounds {
public:
    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : center_(center), extents_(size * 0.5f) {}

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; }
    const Vector3& extents() const { return extents_; }
    void SetExtents(const Vector3& e) { extents_ = e; }
    Vector3 size() const { return extents_ * 2.0f; }
    void SetSize(const Vector3& s) { extents_ = s * 0.5f; }
    Vector3 min() const { return center_ - extents_; }
    Vector3 max() const { return center_ + extents_; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    bool Contains(const Vector3& point) const;
    // Touching counts as intersecting. Inline and branch-free: every query tests it
    // against every collider.
    bool Intersects(const Bounds& o) const {
        const Vector3 r = extents_ + o.extents_;
        return std::fabs(o.center_.x - center_.x) <= r.x && std::fabs(o.center_.y - center_.y) <= r.y &&
               std::fabs(o.center_.z - center_.z) <= r.z;
    }
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    Vector3 ClosestPoint(const Vector3& point) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;

private:
    Vector3 center_{0, 0, 0};
    Vector3 extents_{0, 0, 0};
};

}  // namespace engine
