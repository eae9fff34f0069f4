/*
 * Moves a transform along a polyline by distance covered rather than by waypoint count, so long
 * and short segments pass at the same speed. Begin must run before Apply: it puts the current
 * position ahead of the waypoints and builds the running lengths that PointAt searches. Both
 * return false once the target is gone.
 */
#include "engine/tween/path_tween_driver.h"

#include <algorithm>
#include <utility>

#include "engine/tween/tween_lerp.h"

namespace engine {

PathTweenDriver::PathTweenDriver(Transform& target, std::vector<Vector3> waypoints, bool local)
    : target_(&target), points_(std::move(waypoints)), local_(local) {}

bool PathTweenDriver::Begin(bool relative) {
    Transform* t = target_.get();
    if (!t) return false;
    const Vector3 start = local_ ? t->localPosition() : t->position();
    // Each offset counts from the start, not from the previous waypoint: start 5 with offsets 1
    // and 3 gives 6 and 8. This comes before the insert, which would otherwise shift the start
    // too.
    if (relative)
        for (Vector3& p : points_) p += start;
    points_.insert(points_.begin(), start);
    cumulative_.assign(points_.size(), 0.0f);
    for (size_t i = 1; i < points_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::length(points_[i] - points_[i - 1]);
    return true;
}

Vector3 PathTweenDriver::PointAt(const std::vector<Vector3>& points, const std::vector<float>& cumulative, float t) {
    if (points.empty()) return {0, 0, 0};
    const float total = cumulative.back();
    // Also covers a path whose points all coincide, where there is no length to divide.
    if (t >= 1 || total <= 0) return points.back();
    if (t <= 0) return points.front();
    const float d = t * total;
    // First point whose cumulative length reaches d; the segment ends there.
    const size_t end =
        static_cast<size_t>(std::lower_bound(cumulative.begin(), cumulative.end(), d) - cumulative.begin());
    if (end == 0) return points.front();
    if (end >= points.size()) return points.back();
    const float segment = cumulative[end] - cumulative[end - 1];
    // With lengths 0, 2, 6 and t = 0.5, d is 3, end is 2 and within is (3 - 2) / 4 = 0.25.
    const float within = segment > 0 ? (d - cumulative[end - 1]) / segment : 1.0f;
    return TweenLerp<Vector3>::Lerp(points[end - 1], points[end], within);
}

bool PathTweenDriver::Apply(float t) {
    Transform* target = target_.get();
    if (!target) return false;
    const Vector3 p = PointAt(points_, cumulative_, t);
    if (local_) target->SetLocalPosition(p);
    else target->SetPosition(p);
    return true;
}

}  // namespace engine
