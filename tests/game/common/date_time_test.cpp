/*
 * Checks a date and time value that carries a kind and a UTC offset, and the clock that supplies
 * the current one. Text and value are compared in both directions, and malformed texts must give
 * an empty result instead of a guess. Differences are taken in real time when both offsets are
 * known. The clock is a service of the engine, so each replaced source or advance lasts only as
 * long as the engine it was made on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "game/common/date_clock.h"
#include "game/common/date_time.h"

using Puzzle::DateClock;
using Puzzle::DateTime;

namespace {

// Builds a local time from its parts; they must form a valid date, because value() needs a result
// to unwrap. The fraction counts units of 100 ns, so 5000000 is half a second, and the offset is
// in minutes east of UTC.
DateTime Local(int y, int mo, int d, int h, int mi, int s, int64_t fraction, int offsetMinutes) {
    return DateTime::FromParts(y, mo, d, h, mi, s, fraction, DateTime::Kind::Local, offsetMinutes).value();
}

TEST(DateTimeTest, WritesTheRoundTripForm) {
    struct Case {
        DateTime date;
        const char* text;
    };
    // The kind decides the ending: an offset for Local, even when it is +00:00, Z for Utc, and
    // nothing when no kind is given. A fraction of 10 is 0000010 in seven digits, which shortens
    // to .000001.
    const Case cases[] = {
        {DateTime::MinValue(), "0001-01-01T00:00:00"},
        {Local(2024, 3, 5, 7, 8, 9, 1234567, 120), "2024-03-05T07:08:09.1234567+02:00"},
        {Local(2024, 3, 5, 7, 8, 9, 5000000, 120), "2024-03-05T07:08:09.5+02:00"},  // trailing zeros dropped
        {Local(2024, 3, 5, 7, 8, 9, 10, 120), "2024-03-05T07:08:09.000001+02:00"},
        {Local(1999, 12, 31, 23, 59, 59, 0, -330), "1999-12-31T23:59:59-05:30"},  // no fraction: no dot
        {Local(2024, 2, 29, 0, 0, 0, 0, 0), "2024-02-29T00:00:00+00:00"},
        {DateTime::FromParts(2030, 1, 2, 3, 4, 5, 0, DateTime::Kind::Utc).value(), "2030-01-02T03:04:05Z"},
        {DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9999999).value(), "9999-12-31T23:59:59.9999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date.ToString(), c.text);
        // Parse returns an optional. Comparing it directly makes a refused text fail the check
        // without unwrapping an empty result.
        EXPECT_EQ(DateTime::Parse(c.text), c.date) << c.text;
    }
}

// The lower-case t is accepted but written back as T. The fraction .25 is filled up to seven
// digits, 2500000, and -08:00 becomes -8 * 60 = -480 minutes.
TEST(DateTimeTest, ReadsPartsAndShortFractions) {
    const DateTime d = DateTime::Parse("2023-11-20t18:30:05.25-08:00").value();
    EXPECT_EQ(d.Year(), 2023);
    EXPECT_EQ(d.Month(), 11);
    EXPECT_EQ(d.Day(), 20);
    EXPECT_EQ(d.Hour(), 18);
    EXPECT_EQ(d.Minute(), 30);
    EXPECT_EQ(d.Second(), 5);
    EXPECT_EQ(d.FractionTicks(), 2500000);
    EXPECT_EQ(d.kind(), DateTime::Kind::Local);
    EXPECT_EQ(d.OffsetMinutes(), -480);
    EXPECT_EQ(d.ToString(), "2023-11-20T18:30:05.25-08:00");
    EXPECT_TRUE(DateTime::Parse("0001-01-01T00:00:00")->IsMinValue());
}

TEST(DateTimeTest, RefusesTextsThatAreNotADateAndTime) {
    // Each text breaks one rule, among them: 29 February in a year that is not a leap year, hour
    // 24, second 60, a dot without digits, eight fraction digits, an offset without a colon or as
    // large as 15 hours, and extra characters at either end.
    for (const char* text :
         {"", "2024-03-05", "2024-03-05T07:08", "2024-3-05T07:08:09", "2023-02-29T00:00:00", "2024-04-31T00:00:00",
          "2024-13-01T00:00:00", "2024-01-01T24:00:00", "2024-01-01T00:60:00", "2024-01-01T00:00:60",
          "0000-01-01T00:00:00", "2024-01-01T00:00:00.", "2024-01-01T00:00:00.12345678", "2024-01-01T00:00:00+0200",
          "2024-01-01T00:00:00+15:00", "2024-01-01T00:00:00+02:60", "2024-01-01T00:00:00Zjunk", "2024-01-01 00:00:00",
          " 2024-01-01T00:00:00"})
        EXPECT_EQ(DateTime::Parse(text), std::nullopt) << text;
}

TEST(DateTimeTest, SpansBetweenKnownOffsetsCountRealTime) {
    // In UTC these are 12:00, 12:30 and 12:00, which gives the -30 and 0 minutes below although
    // the wall clocks read 14:00, 12:30 and 21:00.
    const DateTime berlin = Local(2024, 6, 1, 14, 0, 0, 0, 120);
    const DateTime utc = DateTime::FromParts(2024, 6, 1, 12, 30, 0, 0, DateTime::Kind::Utc).value();
    const DateTime tokyo = Local(2024, 6, 1, 21, 0, 0, 0, 540);
    EXPECT_DOUBLE_EQ(Puzzle::TotalMinutes(berlin - utc), -30.0);
    EXPECT_DOUBLE_EQ(Puzzle::TotalMinutes(tokyo - berlin), 0.0);  // the same instant
    // A span from the minimum date (offset unknown) is the wall-clock difference.
    const DateTime noon = DateTime::FromParts(1, 1, 2, 12, 0, 0).value();
    // From midnight on day 1 to noon on day 2 is 24 + 12 = 36 hours.
    EXPECT_DOUBLE_EQ(Puzzle::TotalMinutes(noon - DateTime::MinValue()), 36 * 60.0);
    EXPECT_EQ(tokyo.Date().ToString(), "2024-06-01T00:00:00+09:00");
}

TEST(DateClockTest, NowComesFromTheEnginesClockUntilTheEngineIsGone) {
    const DateTime fixed = Local(2024, 6, 1, 21, 15, 3, 5120443, 420);
    {
        engine::Engine eng;
        const DateTime system = DateTime::Now();
        EXPECT_EQ(system.kind(), DateTime::Kind::Local);
        EXPECT_GE(system.Year(), 2024);
        // Replaces the time source on this engine only. The lambda refers to `fixed`, which is
        // declared outside the block and so outlives the engine.
        eng.Service<DateClock>().now = [&] { return fixed; };
        EXPECT_EQ(DateTime::Now(), fixed);
    }
    engine::Engine fresh;
    EXPECT_NE(DateTime::Now(), fixed);  // every engine starts on the system clock
}

TEST(DateClockTest, TheSystemClockCarriesThisMachinesOffset) {
    const DateTime now = DateClock::SystemNow();
    const auto parsed = DateTime::Parse(now.ToString());
    ASSERT_TRUE(parsed.has_value()) << now.ToString();
    EXPECT_EQ(*parsed, now);
    // UTC ticks of "now" are within a minute of the system clock read right after it.
    const DateTime later = DateTime::FromUnixTicks(
        std::chrono::duration_cast<DateTime::TimeSpan>(std::chrono::system_clock::now().time_since_epoch()).count(), 0);
    // The two values may have different offsets, but their difference counts real time. An offset
    // that did not match the local time, say by 2 hours, would show up here as 120 minutes.
    EXPECT_LT(std::abs(Puzzle::TotalMinutes(later - now)), 1.0);
}

TEST(DateClockTest, AdvanceMovesEveryLaterReadingOnItsSource) {
    using namespace std::chrono_literals;
    const auto span = [](auto d) { return std::chrono::duration_cast<DateTime::TimeSpan>(d); };
    struct Case {
        DateTime from;
        DateTime::TimeSpan by;
        const char* reads;
    };
    const Case cases[] = {
        {Local(2024, 6, 1, 21, 15, 3, 0, 420), span(2h), "2024-06-01T23:15:03+07:00"},
        {Local(2024, 6, 1, 23, 0, 0, 0, -300), span(3h + 30min), "2024-06-02T02:30:00-05:00"},
        {Local(2024, 12, 31, 12, 0, 0, 5, 0), span(72h), "2025-01-03T12:00:00.0000005+00:00"},
        {DateTime::FromParts(2024, 2, 28, 12, 0, 0, 0, DateTime::Kind::Utc).value(), span(24h), "2024-02-29T12:00:00Z"},
        {DateTime::FromParts(2024, 2, 28, 12, 0, 0).value(), span(90s), "2024-02-28T12:01:30"},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts the clock's offset at zero again.
        engine::Engine eng;
        auto& clock = eng.Service<DateClock>();
        clock.now = [&] { return c.from; };
        // Two calls show that advances add up. The second passes the remainder instead of another
        // half, so the sum is exact even if the division drops a tick.
        clock.Advance(c.by / 2);
        clock.Advance(c.by - c.by / 2);
        EXPECT_EQ(DateTime::Now().ToString(), c.reads);
        EXPECT_EQ(clock.offset(), c.by);
    }
    // On the system clock too: two hours ahead of it, within the time the test takes.
    engine::Engine eng;
    eng.Service<DateClock>().Advance(span(2h));
    const double minutes = Puzzle::TotalMinutes(DateTime::Now() - DateClock::SystemNow());
    // The two clock readings are taken one after the other, so the difference is only near 120
    // minutes.
    EXPECT_NEAR(minutes, 120, 0.5);
}

}  // namespace
