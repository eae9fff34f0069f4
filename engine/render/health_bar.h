#pragma once
// One bar handed out by a HealthBarManager: it hangs at an offset from the transform
// it follows and shows current / maximum as its fill.
//
// Hold it as a Ref<HealthBar>: once released (by its holder, or by the manager after
// the followed object is destroyed) the Ref reads as none, so a bar is never shared
// by two holders.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_list_slot.h"

namespace engine {

class HealthBarManager;

class HealthBar : public ComponentOf<HealthBar> {
public:
    // Follows `target` at `offset` (world axes, or the target's own axes when
    // `offsetInTargetSpace`) and shows `current` of `max`.
    void Setup(Transform* target, const Vector3& offset, float max, float current);
    void SetTarget(Transform* target, const Vector3& offset);
    Transform* target() const { return target_.get(); }
    const Vector3& offset() const { return offset_; }
    bool offsetInTargetSpace = false;

    float maxValue() const { return max_; }
    void SetMaxValue(float max);
    // Kept within [0, max].
    float currentValue() const { return current_; }
    void SetCurrentValue(float value);
    // current / max; 0 when the maximum is 0.
    float fillRatio() const;

    Color fillColor = Color::Green();
    Color backgroundColor{0, 0, 0, 0.6f};
    Vector2 size{1, 0.12f};  // world units

    // This bar's own switch; the manager's ShowAll / HideAll sit above it.
    void SetVisible(bool visible) { visible_ = visible; }
    // Drawn: its manager shows bars, it is switched on, and what it follows exists.
    bool isVisible() const;

    HealthBarManager* manager() const { return manager_.get(); }
    // Hands the bar back to its manager (the Ref reads as none from now on).
    void Release();

    // Moves the bar to its place by the target (the manager does it every LateUpdate).
    void Follow();

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    friend class HealthBarManager;
    void FollowTarget(const Transform& target);
    Ref<HealthBarManager> manager_;
    Ref<Transform> target_;
    bool hadTarget_ = false;
    Vector3 offset_{0, 0, 0};
    float max_ = 1;
    float current_ = 1;
    bool visible_ = true;

private:
    friend class RenderWorld;
    RenderListSlot renderListSlot_;
};

}  // namespace engine
