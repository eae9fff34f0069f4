/*
 * Builds, parses, prints and subtracts calendar times stored as a tick count since 0001-01-01,
 * together with a kind and an offset in minutes. For local times the ticks hold the wall-clock
 * reading, with the offset already added, so the field getters and ToString work on them directly.
 * Parse only checks the shape of the text and leaves the ranges to FromParts, which returns
 * nothing for an impossible date, time or offset.
 */
#include "game/common/date_time.h"

#include <charconv>

#include "game/common/date_clock.h"

namespace Puzzle {
namespace {

constexpr int64_t kTicksPerMinute = 60 * DateTime::TicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int kMaxOffsetMinutes = 14 * 60;  // the widest offset in use on Earth

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int year, int month, int day) {
    using namespace std::chrono;
    constexpr sys_days epoch = year_month_day{std::chrono::year{1}, std::chrono::month{1}, std::chrono::day{1}};
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
    return (date - epoch).count();
}

std::chrono::year_month_day CivilFromTicks(int64_t ticks) {
    using namespace std::chrono;
    constexpr sys_days epoch = year_month_day{std::chrono::year{1}, std::chrono::month{1}, std::chrono::day{1}};
    // The division drops the time of day, so every tick within one day gives the same date.
    return year_month_day{epoch + days{ticks / DateTime::TicksPerDay}};
}

bool ValidDate(int year, int month, int day) {
    // The signs and the wide ranges are checked before the casts to unsigned; ok() then settles
    // the length of the month, refusing 2023-02-29 but accepting 2024-02-29.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

// Reads exactly `width` decimal digits at `pos`.
bool Digits(std::string_view text, size_t& pos, size_t width, int& out) {
    if (pos + width > text.size()) return false;
    int value = 0;
    for (size_t i = 0; i < width; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The position and the output change only once all digits have been read, so a failed call
    // leaves both untouched.
    pos += width;
    out = value;
    return true;
}

// Steps over one character that must be a or, when given, b. A b of '\0' means there is no
// alternative.
bool Expect(std::string_view text, size_t& pos, char a, char b = '\0') {
    if (pos >= text.size() || (text[pos] != a && (b == '\0' || text[pos] != b))) return false;
    ++pos;
    return true;
}

// Needs a value from 0 to 99; 7 is written as "07".
void Append2(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int64_t fractionTicks, Kind kind, int offsetMinutes) {
    if (!ValidDate(year, month, day)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (fractionTicks < 0 || fractionTicks >= TicksPerSecond) return std::nullopt;
    // Only local times carry an offset; for the other kinds the argument is dropped before the
    // range check, so it cannot make them fail.
    if (kind != Kind::Local) offsetMinutes = 0;
    if (offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes) return std::nullopt;
    const int64_t ticks = DaysFromCivil(year, month, day) * TicksPerDay + hour * kTicksPerHour +
                          minute * kTicksPerMinute + second * TicksPerSecond + fractionTicks;
    return DateTime(ticks, kind, offsetMinutes);
}

DateTime DateTime::Now() { return DateClock::Now(); }

// Shifts the UTC count to wall-clock time: 0 ticks with an offset of 120 gives 1970-01-01 at
// 02:00.
DateTime DateTime::FromUnixTicks(int64_t unixTicks, int offsetMinutes) {
    static const int64_t unixEpoch = DaysFromCivil(1970, 1, 1) * TicksPerDay;
    return DateTime(unixEpoch + unixTicks + offsetMinutes * kTicksPerMinute, Kind::Local, offsetMinutes);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Each step moves the position on for the next, so the order of the calls is the format
    // itself, and the first mismatch ends the parse.
    if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, day) || !Expect(text, pos, 'T', 't') ||
        !Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !Digits(text, pos, 2, second))
        return std::nullopt;

    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // An eighth digit is refused rather than rounded away, even if it is a zero.
            if (++digits > 7) return std::nullopt;
            fraction = fraction * 10 + (text[pos] - '0');
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Pads to seven places, so that ".5" becomes 5000000 and ".05" becomes 500000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
    }

    // Stays Unspecified when the text ends without a zone.
    Kind kind = Kind::Unspecified;
    int offset = 0;
    if (pos < text.size()) {
        const char c = text[pos];
        if (c == 'Z' || c == 'z') {
            kind = Kind::Utc;
            ++pos;
        } else if (c == '+' || c == '-') {
            ++pos;
            int oh = 0, om = 0;
            if (!Digits(text, pos, 2, oh) || !Expect(text, pos, ':') || !Digits(text, pos, 2, om) || om > 59)
                return std::nullopt;
            kind = Kind::Local;
            // The sign covers hours and minutes alike: "-03:30" gives -(3 * 60 + 30) = -210.
            offset = (c == '-' ? -1 : 1) * (oh * 60 + om);
        } else {
            return std::nullopt;
        }
    }
    // Anything left over, even a trailing space, makes the whole text invalid.
    if (pos != text.size()) return std::nullopt;
    return FromParts(year, month, day, hour, minute, second, fraction, kind, offset);
}

std::string DateTime::ToString() const {
    const auto ymd = CivilFromTicks(ticks_);
    const int64_t inDay = ticks_ % TicksPerDay;
    std::string out;
    // 33 characters is the longest form: 19 for date and time, 8 for the point and seven digits, 6
    // for the offset.
    out.reserve(33);
    const int year = static_cast<int>(ymd.year());
    out += static_cast<char>('0' + year / 1000);
    out += static_cast<char>('0' + year / 100 % 10);
    Append2(out, year % 100);
    out += '-';
    Append2(out, static_cast<int>(static_cast<unsigned>(ymd.month())));
    out += '-';
    Append2(out, static_cast<int>(static_cast<unsigned>(ymd.day())));
    out += 'T';
    Append2(out, static_cast<int>(inDay / kTicksPerHour));
    out += ':';
    Append2(out, static_cast<int>(inDay / kTicksPerMinute % 60));
    out += ':';
    Append2(out, static_cast<int>(inDay / TicksPerSecond % 60));
    if (int64_t fraction = FractionTicks(); fraction != 0) {
        char digits[7];
        // Filled from the right, which keeps leading zeros: 500000 becomes "0500000" and, once the
        // trailing zeros are cut, prints as ".05". The cut always stops, because a zero fraction
        // never gets here.
        for (int i = 6; i >= 0; --i, fraction /= 10) digits[i] = static_cast<char>('0' + fraction % 10);
        int length = 7;
        while (digits[length - 1] == '0') --length;
        out += '.';
        out.append(digits, static_cast<size_t>(length));
    }
    if (kind_ == Kind::Utc) {
        out += 'Z';
    } else if (kind_ == Kind::Local) {
        // The sign is written separately, since dividing a negative offset would give negative
        // digits; -210 prints as "-03:30".
        const int magnitude = offset_ < 0 ? -offset_ : offset_;
        out += offset_ < 0 ? '-' : '+';
        Append2(out, magnitude / 60);
        out += ':';
        Append2(out, magnitude % 60);
    }
    return out;
}

int DateTime::Year() const { return static_cast<int>(CivilFromTicks(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilFromTicks(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilFromTicks(ticks_).day())); }
int DateTime::Hour() const { return static_cast<int>(ticks_ % TicksPerDay / kTicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }

// Midnight of the same wall-clock day, with kind and offset kept.
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_, offset_); }

DateTime::TimeSpan operator-(const DateTime& later, const DateTime& earlier) {
    // Two times with known zones are compared as instants. If either is Unspecified, the
    // wall-clock readings are subtracted instead, so 12:00 without a zone minus 10:00 UTC on the
    // same day is two hours.
    const bool instants = later.kind() != DateTime::Kind::Unspecified && earlier.kind() != DateTime::Kind::Unspecified;
    return DateTime::TimeSpan(instants ? later.UtcTicks() - earlier.UtcTicks() : later.Ticks() - earlier.Ticks());
}

}  // namespace Puzzle
