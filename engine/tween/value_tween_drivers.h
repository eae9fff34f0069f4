#pragma once
// Drivers of value tweens, the building blocks for tweens of any property:
//   RangeTweenDriver        from a to b, hands every value to a callback;
//   AccessorTweenDriver     reads the start through a getter, writes through a setter;
//   TargetAccessorTweenDriver  the same on an engine object reached through a Ref, so
//                           the getter and setter get a live object or are not called.
#include <functional>
#include <utility>

#include "engine/core/object.h"
#include "engine/tween/tween_driver.h"
#include "engine/tween/tween_lerp.h"

namespace engine {

template <Tweenable T>
class RangeTweenDriver final : public TweenDriver {
public:
    RangeTweenDriver(T from, T to, std::function<void(T)> onValue)
        : from_(std::move(from)), to_(std::move(to)), onValue_(std::move(onValue)) {}
    bool Begin(bool relative) override {
        if (relative) to_ = TweenLerp<T>::Add(from_, to_);
        return true;
    }
    bool Apply(float t) override {
        if (onValue_) onValue_(TweenLerp<T>::Lerp(from_, to_, t));
        return true;
    }

private:
    T from_;
    T to_;
    std::function<void(T)> onValue_;
};

template <Tweenable T>
class AccessorTweenDriver final : public TweenDriver {
public:
    AccessorTweenDriver(std::function<T()> getter, std::function<void(const T&)> setter, T to)
        : getter_(std::move(getter)), setter_(std::move(setter)), to_(std::move(to)) {}
    bool Begin(bool relative) override {
        if (getter_) from_ = getter_();
        if (relative) to_ = TweenLerp<T>::Add(from_, to_);
        return true;
    }
    bool Apply(float t) override {
        if (setter_) setter_(TweenLerp<T>::Lerp(from_, to_, t));
        return true;
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T from_{};
    T to_;
};

template <class Obj, Tweenable T>
class TargetAccessorTweenDriver final : public TweenDriver {
public:
    TargetAccessorTweenDriver(Obj* target, std::function<T(Obj&)> getter, std::function<void(Obj&, const T&)> setter,
                              T to)
        : target_(target), getter_(std::move(getter)), setter_(std::move(setter)), to_(std::move(to)) {}
    bool Begin(bool relative) override {
        Obj* obj = target_.get();
        if (!obj) return false;
        if (getter_) from_ = getter_(*obj);
        if (relative) to_ = TweenLerp<T>::Add(from_, to_);
        return true;
    }
    bool Apply(float t) override {
        Obj* obj = target_.get();
        if (!obj) return false;
        if (setter_) setter_(*obj, TweenLerp<T>::Lerp(from_, to_, t));
        return true;
    }

private:
    Ref<Obj> target_;
    std::function<T(Obj&)> getter_;
    std::function<void(Obj&, const T&)> setter_;
    T from_{};
    T to_;
};

}  // namespace engine
