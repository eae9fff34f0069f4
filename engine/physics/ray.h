#pragma once
// A half-line: an origin and a unit direction.
#include "engine/core/math.h"

namespace engine {

class Ray {
public:
    Ray() = default;
    // The direction is normalised; a zero direction stays zero (and hits nothing).
    Ray(const Vector3& origin, const Vector3& direction);

    const Vector3& origin() const { return origin_; }
    const Vector3& direction() const { return direction_; }
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_{0, 0, 0};
    Vector3 direction_{0, 0, 1};
};

}  // namespace engine
