// Numbers a script accepts are numbers the runner can take: a value outside the range of
// the type the runner converts it to (float for points, int for cells, a frame count for
// waits) is a script error naming the line, never an exception in the middle of a run.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/headless/script.h"
#include "engine/platform/headless/script_runner.h"

using namespace engine::headless;

namespace {

TEST(ScriptLimitsTest, OutOfRangeNumbersAreScriptErrors) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"touch 1e39 0", "line 1: touch takes two numbers"},
        {"move 0 -1e39", "line 1: move takes two numbers"},
        {"touch 1e-50 0", "line 1: touch takes two numbers"},
        {"drag 3000000000 1", "line 1: drag takes a cell index to drag from"},
        {"drag 1 -2147483649", "line 1: drag takes a cell index or 'delete'"},
        {"wait 1e300", "line 1: wait takes a number of seconds from 0 to 1e15"},
        {"\nwait 2e15", "line 2: wait takes a number of seconds"},
        {"wait 1e-400", "line 1: wait takes a number"},
    };
    for (const Case& c : cases) {
        auto r = ParseScript(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error().find(c.fragment), std::string::npos) << r.error();
    }
}

TEST(ScriptLimitsTest, NumbersAtTheEdgesStillParseAndRun) {
    auto r = ParseScript("touch 3.4e38 -3.4e38\nmove 0.5 1e-30\nrelease\nwait 1e15\ndrag 2147483647 -2147483648\n");
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(r->size(), 5u);
    // The points run (no grid: drag fails cleanly; the long wait is left out).
    engine::Engine eng;
    std::ostringstream out;
    ScriptRunner runner({}, out);
    const std::vector<ScriptCommand> pointer((*r).begin(), (*r).begin() + 3);
    EXPECT_TRUE(runner.Run(pointer).ok);
    const std::vector<ScriptCommand> drag{(*r)[4]};
    const ScriptOutcome outcome = runner.Run(drag);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "script line 5: no grid exists");
}

}  // namespace
