#pragma once
// What a tween animates. The manager owns the timing (delay, loops, ease); a driver
// only reads its start values and puts its target at an eased progress.
namespace engine {

class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Reads the start values when the tween starts (after its delay). With `relative`
    // the end value is an offset from the start. False: the target is gone.
    virtual bool Begin(bool relative) = 0;
    // Puts the target at eased progress `t` (0 = start, 1 = end; easing may leave
    // [0, 1] in between). False: the target is gone.
    virtual bool Apply(float t) = 0;
};

}  // namespace engine
