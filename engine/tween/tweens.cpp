/*
 * Turns each call from game code into one tween record in the engine's TweenManager and wraps the
 * returned id in a handle. The factories differ in the driver type they build and in the channel,
 * axis mask or flag they give it; timing, easing and callbacks stay with the manager. Factories
 * reach it through Get, which creates it on first use, while the calls that stop or count tweens
 * use Current and so work without one.
 */
#include "engine/tween/tweens.h"

#include <utility>

#include "engine/tween/path_tween_driver.h"
#include "engine/tween/punch_tween_driver.h"
#include "engine/tween/rotation_tween_driver.h"
#include "engine/tween/transform_tween_driver.h"

namespace engine {
namespace {

// The transform goes in twice: its instance id marks the tween's target, which Tweens::Kill and
// IsTweening look up, and the reference goes to the driver that moves it.
Tween TransformTween(Transform& target, TransformChannel channel, const Vector3& to, uint8_t axes, float duration) {
    return Tween(
        TweenManager::Get().Create<TransformTweenDriver>(duration, target.instanceId(), target, channel, to, axes));
}

// Fills one component and leaves the others at zero. The zeros are not destinations, so the result
// has to travel with the mask of the same axis: OnAxis(1, 5) gives (0, 5, 0) and belongs with kY.
// With kAll it would also send x and z to 0.
Vector3 OnAxis(int axis, float value) {
    Vector3 v{0, 0, 0};
    v[axis] = value;
    return v;
}

}  // namespace

Tween Tweens::Move(Transform& target, const Vector3& to, float duration) {
    return TransformTween(target, TransformChannel::Position, to, TransformTweenDriver::kAll, duration);
}
Tween Tweens::MoveX(Transform& target, float to, float duration) {
    return TransformTween(target, TransformChannel::Position, OnAxis(0, to), TransformTweenDriver::kX, duration);
}
Tween Tweens::MoveY(Transform& target, float to, float duration) {
    return TransformTween(target, TransformChannel::Position, OnAxis(1, to), TransformTweenDriver::kY, duration);
}
Tween Tweens::MoveZ(Transform& target, float to, float duration) {
    return TransformTween(target, TransformChannel::Position, OnAxis(2, to), TransformTweenDriver::kZ, duration);
}
Tween Tweens::LocalMove(Transform& target, const Vector3& to, float duration) {
    return TransformTween(target, TransformChannel::LocalPosition, to, TransformTweenDriver::kAll, duration);
}
Tween Tweens::LocalMoveX(Transform& target, float to, float duration) {
    return TransformTween(target, TransformChannel::LocalPosition, OnAxis(0, to), TransformTweenDriver::kX, duration);
}
Tween Tweens::LocalMoveY(Transform& target, float to, float duration) {
    return TransformTween(target, TransformChannel::LocalPosition, OnAxis(1, to), TransformTweenDriver::kY, duration);
}
Tween Tweens::LocalMoveZ(Transform& target, float to, float duration) {
    return TransformTween(target, TransformChannel::LocalPosition, OnAxis(2, to), TransformTweenDriver::kZ, duration);
}

// The angles become a single rotation here, before the tween starts, so whole turns are lost: 370
// degrees about one axis ends in the same orientation as 10. The last argument picks the space,
// false for world and true for local.
Tween Tweens::Rotate(Transform& target, const Vector3& eulerDegrees, float duration) {
    return Tween(TweenManager::Get().Create<RotationTweenDriver>(duration, target.instanceId(), target,
                                                                 math::Euler(eulerDegrees), false));
}
Tween Tweens::LocalRotate(Transform& target, const Vector3& eulerDegrees, float duration) {
    return Tween(TweenManager::Get().Create<RotationTweenDriver>(duration, target.instanceId(), target,
                                                                 math::Euler(eulerDegrees), true));
}

Tween Tweens::Scale(Transform& target, const Vector3& to, float duration) {
    return TransformTween(target, TransformChannel::LocalScale, to, TransformTweenDriver::kAll, duration);
}
// Uniform on all three axes, z included: 1.5 becomes (1.5, 1.5, 1.5). The explicit Vector3 selects
// the overload above.
Tween Tweens::Scale(Transform& target, float to, float duration) {
    return Scale(target, Vector3(to, to, to), duration);
}
Tween Tweens::ScaleX(Transform& target, float to, float duration) {
    return TransformTween(target, TransformChannel::LocalScale, OnAxis(0, to), TransformTweenDriver::kX, duration);
}
Tween Tweens::ScaleY(Transform& target, float to, float duration) {
    return TransformTween(target, TransformChannel::LocalScale, OnAxis(1, to), TransformTweenDriver::kY, duration);
}
Tween Tweens::ScaleZ(Transform& target, float to, float duration) {
    return TransformTween(target, TransformChannel::LocalScale, OnAxis(2, to), TransformTweenDriver::kZ, duration);
}

// The duration is passed twice, first as the tween's length and then to the driver, which needs it
// because vibrato counts swings per second. Keep the two equal, or the swings no longer fit the
// time the tween runs.
Tween Tweens::PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Tween(TweenManager::Get().Create<PunchTweenDriver>(
        duration, target.instanceId(), target, PunchChannel::LocalPosition, punch, duration, vibrato, elasticity));
}
Tween Tweens::PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Tween(TweenManager::Get().Create<PunchTweenDriver>(
        duration, target.instanceId(), target, PunchChannel::LocalScale, punch, duration, vibrato, elasticity));
}

// The waypoints are taken by value and moved on into the driver, so a caller that passes a
// temporary or moves its list in avoids a copy.
Tween Tweens::Path(Transform& target, std::vector<Vector3> waypoints, float duration) {
    return Tween(TweenManager::Get().Create<PathTweenDriver>(duration, target.instanceId(), target,
                                                             std::move(waypoints), false));
}
Tween Tweens::LocalPath(Transform& target, std::vector<Vector3> waypoints, float duration) {
    return Tween(
        TweenManager::Get().Create<PathTweenDriver>(duration, target.instanceId(), target, std::move(waypoints), true));
}

// The wait is a tween with no driver whose length is the delay. It starts without a target, so
// Tweens::Kill on an object can't reach it until SetTarget is called on the handle.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    TweenManager& m = TweenManager::Get();
    const TweenId id = m.CreateEmpty(seconds);
    if (TweenSlot* s = m.Find(id)) {
        s->ease = Ease::Linear;
        s->onComplete = std::move(fn);
    }
    return Tween(id);
}

Sequence Tweens::NewSequence() { return Sequence(TweenManager::Get().CreateSequence()); }

// Asking for the current manager keeps a kill from creating one just to find it empty. No manager
// or a null target counts as zero tweens killed.
int Tweens::Kill(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m && target ? m->KillTarget(target->instanceId(), complete) : 0;
}

int Tweens::Complete(const Object* target) {
    TweenManager* m = TweenManager::Current();
    return m && target ? m->CompleteTarget(target->instanceId()) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenManager* m = TweenManager::Current();
    return m && target && m->IsTweening(target->instanceId());
}

void Tweens::KillAll(bool complete) {
    if (TweenManager* m = TweenManager::Current()) m->KillAll(complete);
}

int Tweens::ActiveCount() {
    TweenManager* m = TweenManager::Current();
    return m ? m->ActiveCount() : 0;
}

// The default ease is stored in the manager, so even reading it creates the manager if there is
// none yet.
Ease Tweens::DefaultEase() { return TweenManager::Get().defaultEase; }
void Tweens::SetDefaultEase(Ease ease) { TweenManager::Get().defaultEase = ease; }

}  // namespace engine
