/*
 * Interpolates one vector property of a Transform, on all or some axes. Begin reads the start
 * through Read and turns a relative end into an absolute one; Apply then mixes the two stored ends
 * and hands the result to Write.
 */
#include "engine/tween/transform_tween_driver.h"

#include "engine/tween/tween_lerp.h"

namespace engine {

TransformTweenDriver::TransformTweenDriver(Transform& target, TransformChannel channel, const Vector3& to, uint8_t axes)
    : target_(&target), channel_(channel), axes_(axes), to_(to) {}

Vector3 TransformTweenDriver::Read(const Transform& t) const {
    switch (channel_) {
        case TransformChannel::Position: return t.position();
        case TransformChannel::LocalPosition: return t.localPosition();
        case TransformChannel::LocalScale: return t.localScale();
    }
    return {};
}

void TransformTweenDriver::Write(Transform& t, const Vector3& v) const {
    switch (channel_) {
        case TransformChannel::Position: t.SetPosition(v); break;
        case TransformChannel::LocalPosition: t.SetLocalPosition(v); break;
        case TransformChannel::LocalScale: t.SetLocalScale(v); break;
    }
}

bool TransformTweenDriver::Begin(bool relative) {
    Transform* t = target_.get();
    if (!t) return false;
    from_ = Read(*t);
    for (int i = 0; i < 3; ++i) {
        if (!(axes_ & (1u << i))) continue;
        // The end value is changed in place, so a second relative Begin would add the start again:
        // start 2 and offset 3 give 5, then 7.
        if (relative) to_[i] += from_[i];
    }
    return true;
}

bool TransformTweenDriver::Apply(float t) {
    Transform* target = target_.get();
    if (!target) return false;
    // With all axes selected there is nothing of the live value to preserve, so the read is
    // skipped.
    if (axes_ == kAll) {
        Write(*target, TweenLerp<Vector3>::Lerp(from_, to_, t));
        return true;
    }
    // Only our axes: another tween may be moving the others at the same time.
    Vector3 v = Read(*target);
    for (int i = 0; i < 3; ++i)
        if (axes_ & (1u << i)) v[i] = TweenLerp<float>::Lerp(from_[i], to_[i], t);
    Write(*target, v);
    return true;
}

}  // namespace engine
