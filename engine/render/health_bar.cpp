/*
 * Holds one bar's value and target, and places the bar at an offset from that target. Drawing
 * depends on the manager as well: a bar without a manager or a target is not visible.
 */
#include "engine/render/health_bar.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/health_bar_manager.h"
#include "engine/render/render_world.h"

namespace engine {

void HealthBar::Setup(Transform* target, const Vector3& offset, float max, float current) {
    // The maximum goes first because SetCurrentValue() clamps to it; reversed, 80 of 100 on a new
    // bar would be cut to 1.
    SetMaxValue(max);
    SetCurrentValue(current);
    SetTarget(target, offset);
}

void HealthBar::SetTarget(Transform* target, const Vector3& offset) {
    target_ = target;
    // Lets the manager tell a bar that never had a target, which it keeps, from one whose target
    // was destroyed, which it releases.
    hadTarget_ = target != nullptr;
    offset_ = offset;
    Follow();
}

void HealthBar::SetMaxValue(float max) {
    max_ = std::max(0.0f, max);
    current_ = std::min(current_, max_);
}

void HealthBar::SetCurrentValue(float value) { current_ = std::clamp(value, 0.0f, max_); }

float HealthBar::fillRatio() const { return max_ > 0 ? current_ / max_ : 0; }

bool HealthBar::isVisible() const {
    const HealthBarManager* m = manager_.get();
    return visible_ && m && m->shown() && target_;
}

void HealthBar::Release() {
    if (HealthBarManager* m = manager_.get()) m->Release(this);
}

void HealthBar::Follow() {
    if (const Transform* t = target_.get()) FollowTarget(*t);
}

void HealthBar::FollowTarget(const Transform& t) {
    const Vector3 offset = offsetInTargetSpace ? t.rotation() * offset_ : offset_;
    transform().SetPosition(t.position() + offset);
}

void HealthBar::OnEnable() { RenderWorld::Register(this); }
void HealthBar::OnDisable() { RenderWorld::Unregister(this); }

void HealthBar::RemapReferences(const CloneMap& map) {
    map.Remap(manager_);
    map.Remap(target_);
}

}  // namespace engine
