/*
 * Gives the game its current time: the engine's clock with its offset added, or the system clock
 * when no engine runs or it holds no DateClock. SystemNow pairs the instant with the machine's
 * offset from UTC, and Shifted does the tick arithmetic.
 */
#include "game/common/date_clock.h"

#include <ctime>

namespace Puzzle {

DateTime DateClock::Now() {
    if (engine::Engine::HasCurrent())
        if (auto* clock = engine::Engine::Current().FindService<DateClock>()) {
            const DateTime base = clock->now ? clock->now() : SystemNow();
            return clock->offset_.count() == 0 ? base : Shifted(base, clock->offset_);
        }
    return SystemNow();
}

DateTime DateClock::SystemNow() {
    const auto now = std::chrono::system_clock::now();
    const auto unixTicks = std::chrono::duration_cast<DateTime::TimeSpan>(now.time_since_epoch()).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff counts seconds east of UTC and DateTime counts minutes: 19800 becomes 330.
    return DateTime::FromUnixTicks(unixTicks, static_cast<int>(local.tm_gmtoff / 60));
}

// A Local time moves as a UTC instant and keeps its offset. For the other kinds, `time` comes back
// unmoved when the moved parts form no valid date.
DateTime DateClock::Shifted(const DateTime& time, DateTime::TimeSpan span) {
    const int64_t unixEpoch = DateTime::FromUnixTicks(0, 0).Ticks();
    if (time.kind() == DateTime::Kind::Local)
        return DateTime::FromUnixTicks(time.UtcTicks() - unixEpoch + span.count(), time.OffsetMinutes());
    // Wall-clock ticks moved on, then the parts read back in the same kind.
    const DateTime moved = DateTime::FromUnixTicks(time.Ticks() - unixEpoch + span.count(), 0);
    return DateTime::FromParts(moved.Year(), moved.Month(), moved.Day(), moved.Hour(), moved.Minute(), moved.Second(),
                               moved.FractionTicks(), time.kind())
        .value_or(time);
}

}  // namespace Puzzle
