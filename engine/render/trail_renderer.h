#pragma once
// A fading ribbon behind a moving object. After every LateUpdate it remembers the
// object's position when it has moved at least `minVertexDistance` since the last
// point, and forgets points older than `time` seconds (scaled time). The ribbon runs
// from the oldest point through the newer ones to the object's current position.
// Width and colour go from `start*` at the object to `end*` at the tail.
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_list_slot.h"

namespace engine {

struct TrailPoint {
    Vector3 position{0, 0, 0};
    double time = 0;  // scaled game time when it was laid
};

class TrailRenderer : public ComponentOf<TrailRenderer> {
public:
    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Forgets every point (a pooled object that jumps to a new place calls this).
    void Clear() {
        points_.clear();
        first_ = 0;
    }
    // Oldest first.
    std::span<const TrailPoint> points() const { return std::span<const TrailPoint>(points_).subspan(first_); }
    int positionCount() const { return static_cast<int>(points_.size() - first_); }
    Vector3 headPosition() const;

    // t = 0 at the object, 1 at the tail.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Points before first_ have expired: they are dropped in one go once they make up
    // half the vector, so forgetting the oldest point is not a move of all the others.
    std::vector<TrailPoint> points_;
    size_t first_ = 0;

private:
    friend class RenderWorld;
    RenderListSlot renderListSlot_;
};

}  // namespace engine
