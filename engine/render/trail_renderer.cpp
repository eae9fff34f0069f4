/*
 * Ages the trail's points and lays new ones in LateUpdate, and blends width and colour linearly
 * from head to tail.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace engine {

Vector3 TrailRenderer::headPosition() const { return transform().position(); }

float TrailRenderer::WidthAt(float t) const { return math::Lerp(startWidth, endWidth, t); }

Color TrailRenderer::ColorAt(float t) const {
    return {math::Lerp(startColor.r, endColor.r, t), math::Lerp(startColor.g, endColor.g, t),
            math::Lerp(startColor.b, endColor.b, t), math::Lerp(startColor.a, endColor.a, t)};
}

void TrailRenderer::LateUpdate() {
    const double now = Time::timeAsDouble();
    while (first_ < points_.size() && !(now - points_[first_].time < time)) ++first_;
    if (first_ == points_.size()) {
        points_.clear();
        first_ = 0;
    } else if (first_ * 2 >= points_.size()) {
        // With 10 points, nothing moves while first_ is 4; at 5 the expired half is erased and the
        // live five shift to the front.
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
    }
    // Expiry has already run by here, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    const Vector3 here = transform().position();
    // The emptiness test must come first: with no live points the vector was cleared above, and
    // back() would have nothing to read.
    if (first_ == points_.size() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

void TrailRenderer::OnEnable() { RenderWorld::Register(this); }
void TrailRenderer::OnDisable() { RenderWorld::Unregister(this); }

}  // namespace engine
