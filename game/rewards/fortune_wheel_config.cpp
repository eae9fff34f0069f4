/*
 * Writes a segment as a half-open interval, matching Contains: `from` is inside, `to` is not.
 */
#include "game/rewards/fortune_wheel_config.h"

#include <fmt/format.h>

namespace Puzzle {

std::string FortuneWheelConfig::ToString() const { return fmt::format("x{} [{}, {})", multiply, from, to); }

}  // namespace Puzzle
