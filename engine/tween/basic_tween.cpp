/*
 * Turns calls on a tween handle into work on the slot its id names. Each call looks up the current
 * manager, and the slot where needed, anew, so the handle holds no pointer that could go stale.
 * Without a manager, queries give false or zero and setters change nothing, yet still return the
 * handle so that a chain goes on. Plain settings are written straight into the slot, while delay,
 * loops and play state go through the manager.
 */
#include "engine/tween/basic_tween.h"

#include <limits>
#include <utility>

#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

// Null both when there is no manager and when the manager does not find the id, so callers need
// one check for the two cases. Use the pointer at once and do not keep it: the id is what
// identifies the tween over time.
TweenSlot* LiveSlot(TweenId id) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Find(id) : nullptr;
}

}  // namespace

template <class Self>
bool BasicTween<Self>::IsActive() const {
    return LiveSlot(id_) != nullptr;
}

template <class Self>
bool BasicTween<Self>::IsPlaying() const {
    TweenManager* m = TweenManager::Current();
    return m && m->IsPlaying(id_);
}

template <class Self>
bool BasicTween<Self>::IsComplete() const {
    const TweenSlot* s = LiveSlot(id_);
    return s && s->completed;
}

template <class Self>
float BasicTween<Self>::Duration(bool includeLoops) const {
    const TweenSlot* s = LiveSlot(id_);
    // Zero also stands for a dead handle; only IsActive tells that apart from a tween of no
    // length.
    if (!s) return 0;
    if (!includeLoops) return static_cast<float>(s->duration);
    // The manager needs no second null check, as the slot found above could only come from a
    // current one.
    return static_cast<float>(TweenManager::Current()->TotalDuration(id_));
}

template <class Self>
float BasicTween<Self>::Elapsed() const {
    const TweenSlot* s = LiveSlot(id_);
    return s ? static_cast<float>(s->elapsed) : 0.0f;
}

template <class Self>
int BasicTween<Self>::CompletedLoops() const {
    TweenManager* m = TweenManager::Current();
    return m ? m->CompletedLoops(id_) : 0;
}

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease) {
    if (TweenSlot* s = LiveSlot(id_)) s->ease = ease;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
    if (TweenManager* m = TweenManager::Current()) m->SetDelay(id_, seconds);
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetLoops(int loops, LoopType type) {
    if (TweenManager* m = TweenManager::Current()) m->SetLoops(id_, loops, type);
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetUpdate(bool unscaledTime) {
    if (TweenSlot* s = LiveSlot(id_)) s->unscaled = unscaledTime;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetTarget(const Object* target) {
    // The slot keeps the target's instance id, not its pointer, so nothing here dangles once the
    // object is destroyed. Null unties the tween from its target.
    if (TweenSlot* s = LiveSlot(id_)) s->target = target ? target->instanceId() : kNoObject;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetAutoKill(bool autoKill) {
    if (TweenSlot* s = LiveSlot(id_)) s->autoKill = autoKill;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetRelative(bool relative) {
    if (TweenSlot* s = LiveSlot(id_)) s->relative = relative;
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnStart(std::function<void()> fn) {
    // Moving hands whatever the function captured over to the slot without a copy. With no live
    // slot, `fn` is simply destroyed on return.
    if (TweenSlot* s = LiveSlot(id_)) s->onStart = std::move(fn);
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnUpdate(std::function<void()> fn) {
    if (TweenSlot* s = LiveSlot(id_)) s->onUpdate = std::move(fn);
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnStepComplete(std::function<void()> fn) {
    if (TweenSlot* s = LiveSlot(id_)) s->onStepComplete = std::move(fn);
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnComplete(std::function<void()> fn) {
    if (TweenSlot* s = LiveSlot(id_)) s->onComplete = std::move(fn);
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnKill(std::function<void()> fn) {
    if (TweenSlot* s = LiveSlot(id_)) s->onKill = std::move(fn);
    return self();
}

template <class Self>
void BasicTween<Self>::Kill(bool complete) {
    if (TweenManager* m = TweenManager::Current()) m->Kill(id_, complete);
}

template <class Self>
void BasicTween<Self>::Complete() {
    if (TweenManager* m = TweenManager::Current()) m->Complete(id_);
}

template <class Self>
void BasicTween<Self>::Pause() {
    if (TweenManager* m = TweenManager::Current()) m->Pause(id_);
}

template <class Self>
void BasicTween<Self>::Play() {
    if (TweenManager* m = TweenManager::Current()) m->Play(id_);
}

template <class Self>
void BasicTween<Self>::TogglePause() {
    // A tween resting at its end is not playing either, so it takes the Play branch just as a
    // paused one does.
    if (IsPlaying()) Pause();
    else Play();
}

template <class Self>
void BasicTween<Self>::Restart() {
    if (TweenManager* m = TweenManager::Current()) m->Restart(id_);
}

// The bodies above are visible in this file only, so a new handle type needs its own line here or
// its calls will not link. Both handle headers are included because the cast in self() needs the
// complete types.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

}  // namespace engine
