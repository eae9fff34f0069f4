#pragma once
// A timeline of tweens, intervals and callbacks, played as one tween.
//
//   Sequence flight = Tweens::NewSequence();
//   flight.Append(Tweens::Move(transform(), to, flightDuration).SetEase(Ease::Linear))
//         .AppendInterval(1)
//         .SetLoops(-1)
//         .Pause();
//
// Build it in the frame it is made, before it starts playing; a tween put into it must
// not have started either. Nested tweens keep their own ease, delay and loops (not
// endless) and their callbacks. Callbacks on the timeline fire when play passes them
// going forward. A sequence plays with linear ease unless SetEase says otherwise.
#include <functional>

#include "engine/tween/basic_tween.h"
#include "engine/tween/tween.h"

namespace engine {

class Sequence : public BasicTween<Sequence> {
public:
    using BasicTween::BasicTween;

    // At the end of the timeline so far.
    Sequence& Append(const Tween& tween);
    // At the start of the entry added last.
    Sequence& Join(const Tween& tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& JoinCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

    // A sequence nests in another one like any tween.
    operator Tween() const { return Tween(id_); }
};

}  // namespace engine
