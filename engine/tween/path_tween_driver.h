#pragma once
// Moves a Transform along straight lines through waypoints at even speed, starting
// from where it stands when the tween starts.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_driver.h"

namespace engine {

class PathTweenDriver final : public TweenDriver {
public:
    PathTweenDriver(Transform& target, std::vector<Vector3> waypoints, bool local);
    bool Begin(bool relative) override;
    bool Apply(float t) override;

    // The point at distance fraction t along the polyline (t clamped to [0, 1]).
    static Vector3 PointAt(const std::vector<Vector3>& points, const std::vector<float>& cumulative, float t);

private:
    Ref<Transform> target_;
    std::vector<Vector3> points_;    // the start, then the waypoints
    std::vector<float> cumulative_;  // path length up to each point
    bool local_;
};

}  // namespace engine
