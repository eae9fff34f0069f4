// The command line of the real binary: one parser for play and every command, a
// usage fault as one line on standard error with exit status 2, and run lengths,
// counts, seeds and scripts checked before anything runs; the log level.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_kestrel.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kestrel::test::Finished;
using kestrel::test::RunKestrel;

// The tests start the kestrel binary as a separate process through RunKestrel and judge it by its
// exit status, standard output and standard error. The fixture skips a test when the binary has
// not been built, and gives each test its own temporary folder for scripts, play data and content
// copies. Most tests walk a table of argument lists or edits. The log test instead compares
// several runs with each other, and the build test spoils one cell of a copied content folder per
// case.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp keeps the test body from running at all, so an unbuilt target shows
        // as skipped and not as a row of failures.
        if (!fs::exists(kestrel::test::KestrelBinary()))
            GTEST_SKIP() << "no kestrel binary at " << kestrel::test::KestrelBinary() << " (build the kestrel target)";
    }
    kestrel::test::TempDir dir;
};

// One row of the fault table. The text is matched as a substring, so a row pins the option or the
// reason and leaves the rest of the wording free.
struct UsageFault {
    std::vector<std::string> args;
    std::string says;  // a piece of the one line on standard error
};

TEST_F(CommandLineTest, EveryUsageFaultIsOneLineAndStatusTwo) {
    const std::string folder = dir.str();
    kestrel::test::WriteFile(dir / "locked.ks", "wait 1\n");
    // With no permission bits left, an ordinary user cannot open the script although it exists,
    // which sets this fault apart from a missing file.
    fs::permissions(dir / "locked.ks", fs::perms::none);
    // Root ignores permission bits, so the test tries to open the file itself; the stream converts
    // to true only if that worked.
    const bool rootReadsAnything = static_cast<bool>(std::ifstream(dir / "locked.ks"));
    // Several rows sit just past a limit: 18446744073709551616 is 2^64, one more than an unsigned
    // 64-bit seed can hold. 1e308 is a finite double, so it must fail on range and not as a
    // malformed number.
    std::vector<UsageFault> cases = {
        {{"--bogus"}, "--bogus"},
        {{"sim", "--bogus"}, "kestrel sim: "},
        {{"data"}, "kestrel data: "},
        {{"data", "frobnicate"}, "kestrel data: "},
        {{"data", "pull"}, "ASSET"},
        {{"data", "pull", "../../etc/passwd"}, "not an asset name"},
        {{"data", "check", "--content"}, "--content"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--frames", "99999999999"}, "out of range"},
        {{"--seconds", "-5"}, "--seconds"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e308"}, "out of range"},
        {{"--seconds", "2x"}, "--seconds"},
        {{"--frames", "5", "--seconds", "1"}, "excludes"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--seed", "18446744073709551616"}, "out of range"},
        {{"sim", "--seed", "-3"}, "--seed"},
        {{"sim", "--levels", "1..99999999999"}, "--levels"},
        {{"sim", "--levels", "3..1"}, "--levels"},
        {{"sim", "--levels", "1..2", "--runs", "0"}, "--runs"},
        {{"--script", folder}, "is a folder"},
        {{"--script", folder + "/missing.ks"}, "no file"},
        {{"--window", "10x10"}, "--window"},
        {{"--clock", "2h"}, "--clock"},
        {{"--headless", "--screenshot", folder + "/x.png"}, "--screenshot"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--quiet", "--log-level", "info"}, "excludes"},
        // Play's options belong to play only.
        {{"sim", "--headless"}, "not of sim"},
        {{"--frames", "3", "data", "check"}, "not of data"},
    };
    // Added only when the open above failed; for root the script would be readable and no fault
    // would occur.
    if (!rootReadsAnything) cases.push_back({{"--script", (dir / "locked.ks").string()}, "cannot read"});
    for (const UsageFault& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Finished run = RunKestrel(c.args);
        EXPECT_EQ(run.status, 2);
        // An ASSERT, so a row with no line or several ends the whole test, while the other checks
        // in the loop let later rows run.
        ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CommandLineTest, HelpListsTheCommandsAndVersionPrintsOneNumber) {
    const Finished help = RunKestrel({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"sim", "data", "portraits", "--log-level", "--quiet", "--version", "--frames"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word << " in\n" << help.out;
    // The other words must be found; this one must be absent from the help text.
    EXPECT_EQ(help.out.find("sim-worker"), std::string::npos) << "the worker is not for people";

    const Finished data = RunKestrel({"data", "--help"});
    EXPECT_EQ(data.status, 0);
    for (const char* word : {"check", "pull", "build"}) EXPECT_NE(data.out.find(word), std::string::npos) << word;

    const Finished version = RunKestrel({"--version"});
    EXPECT_EQ(version.status, 0);
    // regex_match must cover the whole output, final newline included: "kestrel 1.2.3\n" passes,
    // while "kestrel 1.2\n" or a second line fails.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("kestrel [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
}

// Values at the edges of what is taken still run.
TEST_F(CommandLineTest, GoodValuesRun) {
    // The script sets the run's length, so the row that uses it passes neither --frames nor
    // --seconds.
    kestrel::test::WriteFile(dir / "short.ks", "frames 2\n");
    const std::string data = (dir / "data").string();
    // The seeds are the two ends of the unsigned 64-bit range: 18446744073709551615 is 2^64 - 1,
    // one below the value refused in the fault table. The rows share one data folder.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--headless", "--data-dir", data, "--frames", "1", "--seed", "18446744073709551615"},
             {"--headless", "--data-dir", data, "--seconds", "0.05", "--seed", "0"},
             {"--headless", "--data-dir", data, "--script", (dir / "short.ks").string(), "--quiet"},
         }) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Finished run = RunKestrel(args);
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

// What a few seconds of play write to standard error at each level: a handful of lines
// by default, plain text at every level, nothing about services the game does not use.
TEST_F(CommandLineTest, TheLogLevelChoosesWhatPlayWritesAndEveryLineIsPlain) {
    // Runs four seconds of play with the extra options appended and returns the lines of standard
    // error. Seed and length are the same for every call, so the callers can compare line counts.
    auto play = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(), "--seed", "1",
                                      "--seconds",  "4"};
        args.insert(args.end(), extra.begin(), extra.end());
        // Each run starts without saved data; otherwise a later run would continue from an earlier
        // one, and its line count would differ for reasons other than the log level.
        fs::remove_all(dir / "data");
        const Finished run = RunKestrel(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.ErrLines();
    };
    // Counts only lines that begin with the prefix, so a level name quoted in the middle of a
    // message does not count.
    auto count = [](const std::vector<std::string>& lines, const std::string& prefix) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    };
    const auto byDefault = play({});
    const auto info = play({"--log-level", "info"});
    const auto debug = play({"--log-level", "debug"});
    const auto quiet = play({"--quiet"});

    EXPECT_LE(byDefault.size(), 5u) << ::testing::PrintToString(byDefault);
    EXPECT_EQ(count(byDefault, "[info]") + count(byDefault, "[debug]"), 0);
    // Strictly more lines, so an option that is accepted but has no effect fails here.
    EXPECT_GT(info.size(), byDefault.size());
    EXPECT_GT(count(info, "[info]"), 0);
    EXPECT_EQ(count(info, "[debug]"), 0);
    EXPECT_GT(count(debug, "[debug]"), 0);
    EXPECT_GT(debug.size(), info.size());
    // Lines tagged [error] are not counted, so quiet may still print them.
    EXPECT_EQ(count(quiet, "[warning]") + count(quiet, "[info]") + count(quiet, "[debug]"), 0);
    // The debug run has already been shown to print more than the info and default runs, so the
    // search for unwanted text uses its lines.
    for (const std::string& line : debug) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find("<color"), std::string::npos) << "markup";
        EXPECT_EQ(line.find("</"), std::string::npos) << "markup";
        EXPECT_EQ(line.find("AAAA"), std::string::npos);
        EXPECT_EQ(line.find("Cloud analytics"), std::string::npos) << "offline, nothing goes to a cloud";
        EXPECT_EQ(line.find("Editor"), std::string::npos) << "no editor here";
        EXPECT_EQ(line.find("ZeoPlugins >"), std::string::npos) << "no such menu here";
    }
}

// The designers' build through the binary: each fault one line naming the sheet, the
// row and column as a spreadsheet shows them and what was expected; nothing written.
TEST_F(CommandLineTest, DataBuildNamesWhereEachFaultIsAndWritesNothing) {
    // One edit of one sheet: the first occurrence of from becomes to, and line is the full fault
    // line expected in return.
    struct Case {
        const char* sheet;
        std::string from, to;
        std::string line;
    };
    // Each from text starts with a newline to anchor it at the start of a row: "\n2,104," cannot
    // match inside "12,104,". Rows count the header as 1, so key 2 is in row 3. In "\n1,,,M0"
    // three commas put M0 in the fourth cell, column D.
    const Case cases[] = {
        {"KestrelGDL/Cost.csv", "\n2,104,", "\n2,abc,",
         "fault: sheet KestrelGDL/Cost, row 3, column B (Cost): 'abc' is not a whole number"},
        {"KestrelGDL/Cost.csv", "\n2,104,", "\n2,-1,",
         "fault: sheet KestrelGDL/Cost, row 3, column B (Cost): '-1' is not a price above 0"},
        {"LevelGDL/Level.csv", "\n1,,,M0", "\n1,,,Q9",
         "fault: sheet LevelGDL/Level, row 2, column D (R1_3): 'Q9' is not a unit: M0 to M10, R0 to R10 or empty"},
        {"KestrelGDL/Reward.csv", "\n1,2", "\n1,x",
         "fault: sheet KestrelGDL/Reward, row 2, column B (Multiply): 'x' is not a whole number"},
    };
    const char* shipped = std::getenv("KESTREL_CONTENT");
    // An unset variable and an empty one are treated alike.
    if (!shipped || !*shipped) GTEST_SKIP() << "KESTREL_CONTENT names no content folder to copy";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const fs::path content = dir / "content";
        // Every case begins from a fresh copy, so the fault under test is the only edit and the
        // shipped folder is never touched.
        fs::remove_all(content);
        fs::copy(shipped, content, fs::copy_options::recursive);
        const fs::path sheet = content / "sheets" / c.sheet;
        std::string text = kestrel::test::ReadFile(sheet);
        // Stops before the replace, which would throw on npos, if the shipped sheet no longer
        // holds the expected cell.
        ASSERT_NE(text.find(c.from), std::string::npos);
        text.replace(text.find(c.from), c.from.size(), c.to);
        kestrel::test::WriteFile(sheet, text);
        // Read after the sheet is spoiled but before the build, to compare with the file the build
        // leaves behind.
        const std::string asset = kestrel::test::ReadFile(content / "KestrelGDL.json");

        const Finished run = RunKestrel({"data", "build", "--content", content.string()});
        // Bad content gives status 1, distinct from the 2 of a usage fault.
        EXPECT_EQ(run.status, 1);
        // The added newline makes the message end exactly where the expected text ends.
        EXPECT_NE(run.err.find(c.line + "\n"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
        EXPECT_EQ(kestrel::test::ReadFile(content / "KestrelGDL.json"), asset);
        EXPECT_EQ(RunKestrel({"data", "check", "--content", content.string()}).status, 1) << "check sees it too";
    }
}

}  // namespace
