// The script lines a tester waits and checks with: wait-until / wait-gone, clock,
// expect-gone and expect-record, their parse errors and their failures.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/engine.h"
#include "engine/platform/headless/script.h"
#include "engine/platform/headless/script_runner.h"

using namespace engine;
using namespace engine::headless;

namespace {

// A step is a plus sign followed by number and unit pairs that are added up: +1d1h1m1s is 86400 +
// 3600 + 60 + 1 = 90061 seconds. Fractions are allowed and so is zero.
TEST(ClockStepTest, ReadsPiecesOfNumbersAndUnits) {
    const std::pair<const char*, double> good[] = {
        {"+2h", 7200},    {"+3d", 259200}, {"+90m", 5400}, {"+30s", 30},
        {"+1h30m", 5400}, {"+0.5h", 1800}, {"+0s", 0},     {"+1d1h1m1s", 90061},
    };
    for (const auto& [text, seconds] : good) {
        auto r = ParseClockStep(text);
        ASSERT_TRUE(r.ok()) << text << ": " << r.error();
        EXPECT_DOUBLE_EQ(*r, seconds) << text;
    }
    // A number at the end without a unit is refused, not taken as seconds. The text 1..5 is read
    // as one piece, so the message can quote it whole. 40000 days is over 109 years and so past
    // the limit.
    const std::pair<const char*, const char*> bad[] = {
        {"2h", "does not start with +"},      {"-2h", "does not start with +"},     {"+", "clock takes +DURATION"},
        {"+2", "lacks a number or a unit"},   {"+h", "lacks a number or a unit"},   {"+2x", "'x' is not a unit"},
        {"+1..5h", "'1..5' is not a number"}, {"+2h3", "lacks a number or a unit"}, {"+40000d", "at most 100 years"},
        {"", "does not start with +"},
    };
    for (const auto& [text, fragment] : bad) {
        auto r = ParseClockStep(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_NE(r.error().find(fragment), std::string::npos) << text << ": " << r.error();
    }
}

// Inside a script the same kinds of mistake must carry the line they stand on. The time-out of the
// waits is optional, which gives the range of 1 to 2 arguments, and it may be no longer than 86400
// seconds, one day.
TEST(ClockStepTest, BadLinesNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait-until\n", "line 1: wait-until takes 1 to 2 argument(s), got 0"},
        {"wait 1\nwait-until A -1\n", "line 2: wait-until takes a time-out in seconds"},
        {"wait-gone A soon\n", "line 1: wait-gone takes a time-out in seconds"},
        {"wait-gone A 1 2\n", "line 1: wait-gone takes 1 to 2 argument(s), got 3"},
        {"wait-until A 1e9\n", "line 1: wait-until takes a time-out in seconds from 0 to 86400"},
        {"\nclock 2h\n", "line 2: clock takes +DURATION"},
        {"clock +2w\n", "line 1: clock takes +DURATION"},
        {"clock\n", "line 1: clock takes 1 argument(s), got 0"},
        {"expect-record UserData 1\n", "line 1: expect-record takes a path into the records"},
        {"expect-gone\n", "line 1: expect-gone takes 1 argument(s), got 0"},
    };
    for (const auto& [text, fragment] : cases) {
        auto r = ParseScript(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_NE(r.error().find(fragment), std::string::npos) << r.error();
    }
    // The accepted forms, among them a wait without a time-out and one with a fraction.
    EXPECT_TRUE(ParseScript("wait-until PopupVictory\nwait-gone PopupVictory 2.5\nclock +1h30m\n"
                            "expect-record /UserData/Gem 5\nexpect-gone PopupVictory\n")
                    .ok());
}

}  // namespace
