#pragma once
// A calendar date and time as the records store it: the wall-clock time of a place
// together with what is known of its offset from UTC.
//
// The stored text is the round-trip form: "yyyy-MM-ddTHH:mm:ss", then up to seven
// fraction digits with trailing zeros dropped (none when the fraction is zero), then
// "+hh:mm"/"-hh:mm" for a local time, "Z" for UTC, nothing when the offset is unknown.
// MinValue ("0001-01-01T00:00:00", no offset) means never.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Puzzle {

class DateTime {
public:
    enum class Kind { Unspecified, Utc, Local };
    // 100-nanosecond ticks, the resolution of the stored form.
    using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;

    constexpr DateTime() = default;  // MinValue

    static constexpr DateTime MinValue() { return {}; }
    // Wall-clock parts; nullopt when a part is out of range. `offsetMinutes` is used
    // only for Kind::Local.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             int64_t fractionTicks = 0, Kind kind = Kind::Unspecified,
                                             int offsetMinutes = 0);
    // The current local time with this machine's offset, from the engine's clock
    // (see DateClock, which tests replace).
    static DateTime Now();
    // The same instant seen from a place with the given offset.
    static DateTime FromUnixTicks(int64_t unixTicks, int offsetMinutes);

    // Reads the round-trip form (also accepts 't'/'z', and fractions of 1 to 7 digits).
    static std::optional<DateTime> Parse(std::string_view text);
    std::string ToString() const;

    int64_t Ticks() const { return ticks_; }  // wall-clock ticks since 0001-01-01T00:00:00
    Kind kind() const { return kind_; }
    int OffsetMinutes() const { return offset_; }
    bool IsMinValue() const { return ticks_ == 0 && kind_ == Kind::Unspecified; }
    // Ticks of the UTC instant when the offset is known; the wall-clock ticks otherwise.
    int64_t UtcTicks() const { return ticks_ - static_cast<int64_t>(offset_) * 60 * TicksPerSecond; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int64_t FractionTicks() const { return ticks_ % TicksPerSecond; }
    // Midnight of the same calendar day, same kind and offset.
    DateTime Date() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    constexpr DateTime(int64_t ticks, Kind kind, int offset) : ticks_(ticks), kind_(kind), offset_(offset) {}

    int64_t ticks_ = 0;
    Kind kind_ = Kind::Unspecified;
    int offset_ = 0;  // minutes east of UTC; 0 unless Local
};

// The time between two dates. When both offsets are known it is the time between the
// two instants (a change of summer time or time zone does not count); otherwise the
// wall-clock difference.
DateTime::TimeSpan operator-(const DateTime& later, const DateTime& earlier);

// Whole and fractional minutes of a span, as the offline earnings count them.
inline double TotalMinutes(DateTime::TimeSpan span) {
    return std::chrono::duration<double, std::ratio<60>>(span).count();
}

}  // namespace Puzzle
