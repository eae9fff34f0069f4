#pragma once
// Easing curves: progress in [0, 1] mapped to eased progress. Every curve gives exactly
// 0 at 0 and exactly 1 at 1, so a tween always ends on its end value (the Back curves
// leave [0, 1] on the way).
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,   // pulls back below 0 before going
    OutBack,  // overshoots past 1, then settles
    InOutBack,
};

class Easing {
public:
    // Eased progress of `t`; values outside [0, 1] are clamped.
    static float Evaluate(Ease ease, float t);
    static std::string_view Name(Ease ease);
    // The ease of an authored name ("OutSine"), or none.
    static std::optional<Ease> Parse(std::string_view name);
};

}  // namespace engine
