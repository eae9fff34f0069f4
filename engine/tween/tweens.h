#pragma once
// Making tweens from game code. Every call starts a tween that plays from the next
// tween step, with the default ease (OutQuad) unless SetEase says otherwise, and
// returns its handle (see basic_tween.h).
//
//   Tweens::Move(unit->transform(), cell->transform().position(), 0.25f);
//   Tweens::Scale(button, 1.0f, 0.3f).SetEase(Ease::OutBounce);
//   Tweens::PunchScale(mainObj, {0.1f, 0.1f, 1}, 0.3f, 5, 1).SetEase(Ease::OutBounce);
//   Tweens::Value<int64_t>(from, to, 0.5f, [this](int64_t v) { ... }).SetTarget(text);
//   Tweens::DelayedCall(2.0f, [this] { ... }).SetTarget(this);
//   Tweens::Kill(&mainObj->transform());
//
// Transform tweens target their Transform: they stop quietly when it is destroyed and
// Tweens::Kill(&transform) stops them.
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_tween_drivers.h"

namespace engine {

class Tweens {
public:
    // Moves: world position or local position, whole vector or one axis.
    static Tween Move(Transform& target, const Vector3& to, float duration);
    static Tween MoveX(Transform& target, float to, float duration);
    static Tween MoveY(Transform& target, float to, float duration);
    static Tween MoveZ(Transform& target, float to, float duration);
    static Tween LocalMove(Transform& target, const Vector3& to, float duration);
    static Tween LocalMoveX(Transform& target, float to, float duration);
    static Tween LocalMoveY(Transform& target, float to, float duration);
    static Tween LocalMoveZ(Transform& target, float to, float duration);

    // Rotations to Euler angles in degrees, the short way round.
    static Tween Rotate(Transform& target, const Vector3& eulerDegrees, float duration);
    static Tween LocalRotate(Transform& target, const Vector3& eulerDegrees, float duration);

    // Local scale.
    static Tween Scale(Transform& target, const Vector3& to, float duration);
    static Tween Scale(Transform& target, float to, float duration);
    static Tween ScaleX(Transform& target, float to, float duration);
    static Tween ScaleY(Transform& target, float to, float duration);
    static Tween ScaleZ(Transform& target, float to, float duration);

    // Punches: the local position or scale swings out by `punch` and back, `vibrato`
    // swings a second (at least two in all), each backswing `elasticity` (0..1) of the
    // swing before it, and ends exactly where it started.
    static Tween PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);

    // Through the waypoints on straight lines at even speed, starting from where the
    // target is when the tween starts; `duration` is for the whole path.
    static Tween Path(Transform& target, std::vector<Vector3> waypoints, float duration);
    static Tween LocalPath(Transform& target, std::vector<Vector3> waypoints, float duration);

    // A value read through `getter` at the start and written through `setter` every step.
    template <Tweenable T>
    static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, std::type_identity_t<T> end,
                    float duration) {
        return Tween(TweenManager::Get().Create<AccessorTweenDriver<T>>(duration, kNoObject, std::move(getter),
                                                                        std::move(setter), std::move(end)));
    }
    // The same on an engine object: getter and setter get the object while it lives,
    // and the tween targets it. Building block for fades, colours and sizes.
    template <Tweenable T, class Obj>
    static Tween To(Obj* target, std::function<T(std::type_identity_t<Obj>&)> getter,
                    std::function<void(std::type_identity_t<Obj>&, const T&)> setter, std::type_identity_t<T> end,
                    float duration) {
        if (!target) return Tween();
        return Tween(TweenManager::Get().Create<TargetAccessorTweenDriver<Obj, T>>(
            duration, static_cast<const Object*>(target)->instanceId(), target, std::move(getter), std::move(setter),
            std::move(end)));
    }
    // From `from` to `to`, handing every value to `onValue`.
    template <Tweenable T>
    static Tween Value(T from, std::type_identity_t<T> to, float duration,
                       std::function<void(std::type_identity_t<T>)> onValue) {
        return Tween(TweenManager::Get().Create<RangeTweenDriver<T>>(duration, kNoObject, std::move(from),
                                                                     std::move(to), std::move(onValue)));
    }

    // Calls `fn` after `seconds` of scaled time (SetUpdate(true) for unscaled, SetTarget
    // to drop it with an object). `fn` is the tween's OnComplete.
    static Tween DelayedCall(float seconds, std::function<void()> fn);

    static Sequence NewSequence();

    // Kills the tweens and sequences that target the object; with `complete` they jump
    // to their end first. Returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Complete(const Object* target);
    static bool IsTweening(const Object* target);
    static void KillAll(bool complete = false);
    static int ActiveCount();

    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);
};

}  // namespace engine
