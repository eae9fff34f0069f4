/*
 * Supplies the current local time, from the running engine's replacement clock if one is set and
 * from the system clock otherwise.
 */
#include "game/common/date_clock.h"

#include <ctime>

namespace Puzzle {

DateTime DateClock::Now() {
    if (engine::Engine::HasCurrent())
        if (auto* clock = engine::Engine::Current().FindService<DateClock>(); clock && clock->now) return clock->now();
    return SystemNow();
}

DateTime DateClock::SystemNow() {
    const auto now = std::chrono::system_clock::now();
    const auto unixTicks = std::chrono::duration_cast<DateTime::TimeSpan>(now.time_since_epoch()).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is in seconds east of UTC, so 7200 becomes 120 minutes.
    return DateTime::FromUnixTicks(unixTicks, static_cast<int>(local.tm_gmtoff / 60));
}

}  // namespace Puzzle
