// `kestrel sim` played in this process: the report files and their figures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/sim/sim_command.h"
#include "game/sim/sim_report.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SimCommandTest, TwoRunsOfTheFirstThreeLevelsWriteTheReport) {
    TempDir dir;
    const std::string out = (dir.path() / "report").string();
    ASSERT_EQ(RunSimCommand({"--levels", "1..3", "--runs", "2", "--policy", "frugal", "--seed", "3", "--out", out,
                             "--in-process"}),
              0);

    const std::string csv = Slurp(dir.path() / "report" / "report.csv");
    std::istringstream lines(csv);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header,
              "level,runs_played,runs_passed,first_attempt_win_rate,attempts_to_pass,most_attempts,battle_seconds,"
              "gems_earned,gems_spent,army_strength,highest_unit_level,videos_watched,stuck_runs");
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 6), "1,2,2,") << "both runs played and passed level 1";

    const auto report = nlohmann::json::parse(Slurp(dir.path() / "report" / "report.json"));
    EXPECT_EQ(report["runs"], 2);
    EXPECT_EQ(report["policy"], "frugal");
    ASSERT_EQ(report["runResults"].size(), 2u);
    EXPECT_EQ(report["runResults"][0]["seed"], 3);
    EXPECT_EQ(report["runResults"][1]["seed"], 4);
    for (const auto& run : report["runResults"]) EXPECT_FALSE(run["stuck"]) << run.dump();
    ASSERT_EQ(report["perLevel"].size(), 3u);
    for (const auto& level : report["perLevel"]) {
        EXPECT_EQ(level["runsPassed"], 2) << level.dump();
        EXPECT_GE(level["attemptsToPass"].get<double>(), 1.0);
        EXPECT_GT(level["gemsEarned"].get<double>(), 0.0);
        EXPECT_GT(level["battleSeconds"].get<double>(), 0.0);
    }
    EXPECT_NE(Slurp(dir.path() / "report" / "report.svg").find("<svg"), std::string::npos);
}

TEST(SimCommandTest, ARunStoppedByTheFrameCapIsReportedStuckAtItsLevel) {
    TempDir dir;
    const std::string out = dir.str();
    engine::Debug::SetStderrEnabled(false);
    // Booting alone takes longer than 30 frames.
    EXPECT_EQ(RunSimCommand({"--levels", "1..2", "--runs", "1", "--frame-cap", "30", "--out", out, "--in-process"}), 0);
    engine::Debug::SetStderrEnabled(true);
    const auto report = nlohmann::json::parse(Slurp(dir.path() / "report.json"));
    EXPECT_EQ(report["stuckRuns"], 1);
    EXPECT_EQ(report["runResults"][0]["stuckAtLevel"], 1);
    EXPECT_EQ(report["perLevel"][0]["stuckRuns"], 1);
    EXPECT_EQ(report["perLevel"][0]["runsPlayed"], 0);
}

TEST(SimCommandTest, BadArgumentsAreRefused) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--levels", "3..1"}, {"--levels", "0..2"}, {"--levels", "x"}, {"--levels", "1..2", "--policy", "greedy"}, {}}) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_NE(RunSimCommand(args), 0) << ::testing::PrintToString(args);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
    }
}

TEST(SimReportTest, SummaryCountsFirstWinsAttemptsAndMeansOverTheRunsThatPlayed) {
    using Puzzle::Sim::LevelRecord;
    Puzzle::Sim::RunResult a, b;
    a.levels[1] = LevelRecord{1, true, true, 20, 100, 40, 2, 1, 0};
    b.levels[1] = LevelRecord{3, true, false, 60, 50, 10, 4, 2, 2};
    b.levels[2] = LevelRecord{2, false, false, 30, 8, 0, 6, 3, 0};
    b.stuck = true;
    b.stuckAtLevel = 2;
    const auto levels = Puzzle::Sim::Summarize({a, b}, 1, 2);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_DOUBLE_EQ(levels[0].firstAttemptWinRate, 0.5);
    EXPECT_DOUBLE_EQ(levels[0].attemptsToPass, 2.0);
    EXPECT_EQ(levels[0].mostAttempts, 3);
    EXPECT_DOUBLE_EQ(levels[0].battleSeconds, 20.0) << "80 s over 4 battles";
    EXPECT_DOUBLE_EQ(levels[0].gemsEarned, 75.0);
    EXPECT_DOUBLE_EQ(levels[0].videosWatched, 1.0);
    EXPECT_EQ(levels[1].runsPlayed, 1);
    EXPECT_EQ(levels[1].runsPassed, 0);
    EXPECT_DOUBLE_EQ(levels[1].attemptsToPass, 0.0) << "nobody passed";
    EXPECT_EQ(levels[1].stuckRuns, 1);
}

TEST(SimReportTest, ARunResultSurvivesItsTripThroughJson) {
    Puzzle::Sim::RunResult run;
    run.runIndex = 3;
    run.seed = 99;
    run.frames = 12345;
    run.stuck = true;
    run.stuckAtLevel = 4;
    run.levels[4] = Puzzle::Sim::LevelRecord{2, false, false, 33.5, 70, 300, 12, 5, 1};
    EXPECT_EQ(Puzzle::Sim::RunResultFromJson(Puzzle::Sim::ToJson(run)), run);
    EXPECT_FALSE(Puzzle::Sim::RunResultFromJson(nlohmann::json::parse(R"({"runIndex": 1})")));
}

}  // namespace
}  // namespace kestrel::test
