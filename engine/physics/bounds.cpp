/*
 * Converts between corner and centre form, so that growing a box or finding its nearest point can
 * work on plain min and max corners.
 */
#include "engine/physics/bounds.h"

#include <cmath>

namespace engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    // Corners at 2 and 6 give extents 2 and centre 4.
    extents_ = (max - min) * 0.5f;
    center_ = min + extents_;
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 d = glm::abs(p - center_);
    return d.x <= extents_.x && d.y <= extents_.y && d.z <= extents_.z;
}

void Bounds::Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& o) { SetMinMax(glm::min(min(), o.min()), glm::max(max(), o.max())); }

Vector3 Bounds::ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }

}  // namespace engine
