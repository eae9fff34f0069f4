#pragma once
// One segment of a multiplier bar: marker positions x with from <= x < to pay
// `multiply` times the base reward.
#include <string>

namespace Puzzle {

struct FortuneWheelConfig {
    float from = 0;
    float to = 0;
    int multiply = 1;

    bool Contains(float x) const { return from <= x && x < to; }
    // "x5 [-38, 38)"
    std::string ToString() const;

    friend bool operator==(const FortuneWheelConfig&, const FortuneWheelConfig&) = default;
};

}  // namespace Puzzle
