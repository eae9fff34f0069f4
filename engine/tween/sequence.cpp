/*
 * Forwards each building call, by id, to the current tween manager, which holds the timeline and
 * checks every change. Without a manager the calls do nothing, yet they still return this handle
 * so that a chain carries on.
 */
#include "engine/tween/sequence.h"

#include <utility>

#include "engine/tween/tween_manager.h"

namespace engine {

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenManager* m = TweenManager::Current()) m->Append(id_, tween.id());
    return *this;
}

// The start time is looked up in the manager from the entry added last, so the order of calls in a
// chain matters.
Sequence& Sequence::Join(const Tween& tween) {
    if (TweenManager* m = TweenManager::Current()) m->Join(id_, tween.id());
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    if (TweenManager* m = TweenManager::Current()) m->Insert(id_, seconds, tween.id());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = TweenManager::Current()) m->AppendInterval(id_, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Current()) m->AppendCallback(id_, std::move(fn));
    return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Current()) m->JoinCallback(id_, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Current()) m->InsertCallback(id_, seconds, std::move(fn));
    return *this;
}

}  // namespace engine
