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
    EXPECT_EQ(header.substr(0, header.find(",battle_seconds")),
              "level,runs_played,runs_passed,first_attempt_win_rate,attempts_to_pass,most_attempts");
    EXPECT_NE(header.find(",boss,boss_runs_fought,"), std::string::npos) << header;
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
    EXPECT_EQ(Slurp(dir.path() / "report" / "report.png").substr(1, 3), "PNG");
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

TEST(SimCommandTest, TheCheckPrintsWhatFailedAndExitsNonZero) {
    TempDir dir;
    engine::Debug::SetStderrEnabled(false);
    testing::internal::CaptureStdout();
    // Thirty frames end the run during boot: stuck at level 1, nothing fought.
    const int status = RunSimCommand({"--check", "--levels", "1..2", "--runs", "1", "--frame-cap", "30", "--out",
                                      dir.str(), "--in-process"});
    const std::string out = testing::internal::GetCapturedStdout();
    engine::Debug::SetStderrEnabled(true);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("FAIL level 1: run 0 (seed 1) got stuck there"), std::string::npos) << out;
    EXPECT_NE(out.find("kestrel sim --check: levels 1..2, 1 frugal runs: "), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "report.png")) << "the report is written all the same";

    testing::internal::CaptureStderr();
    EXPECT_EQ(RunSimCommand({"--check", "--policy", "engaged", "--out", dir.str()}), 2)
        << "the gate plays frugal; another policy is a usage fault";
    testing::internal::GetCapturedStderr();
}

TEST(SimCommandTest, BadArgumentsAreUsageFaults) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--levels", "3..1"},
             {"--levels", "0..2"},
             {"--levels", "x"},
             {"--levels", "1..99999999999"},
             {"--levels", "1..10001"},
             {"--levels", "1..2x"},
             {"--levels", "1..2", "--policy", "greedy"},
             {"--levels", "1..2", "--seed", "-1"},
             {"--levels", "1..2", "--seed", "0x10"},
             {"--levels", "1..2", "--runs", "0"},
             {"--levels", "1..2", "--frame-cap", "-5"},
             {}}) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunSimCommand(args), 2) << ::testing::PrintToString(args);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
    }
}

TEST(SimReportTest, SummaryCountsFirstWinsAttemptsAndMeansOverTheRunsThatPlayed) {
    using Puzzle::Sim::LevelRecord;
    Puzzle::Sim::RunResult a, b;
    a.levels[1] = LevelRecord{.attempts = 1, .passed = true, .firstAttemptWon = true, .battleSeconds = 20,
                              .shortestBattle = 20, .longestBattle = 20, .gemsEarned = 100, .gemsSpent = 40};
    b.levels[1] = LevelRecord{.attempts = 3, .passed = true, .battleSeconds = 60, .shortestBattle = 12,
                              .longestBattle = 30, .gemsEarned = 50, .gemsSpent = 10, .videosWatched = 2};
    b.levels[2] = LevelRecord{.attempts = 2, .battleSeconds = 30, .gemsEarned = 8};
    // A boss level fought by one run: lost once, won on the retry.
    a.levels[2] = LevelRecord{.boss = true, .bossAttempts = 2, .bossWon = true, .bossBattleSeconds = 50,
                              .bossGemsEarned = 900};
    b.stuck = true;
    b.stuckAtLevel = 2;
    const auto levels = Puzzle::Sim::Summarize({a, b}, 1, 2);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_DOUBLE_EQ(levels[0].firstAttemptWinRate, 0.5);
    EXPECT_DOUBLE_EQ(levels[0].attemptsToPass, 2.0);
    EXPECT_EQ(levels[0].mostAttempts, 3);
    EXPECT_DOUBLE_EQ(levels[0].battleSeconds, 20.0) << "80 s over 4 battles";
    EXPECT_DOUBLE_EQ(levels[0].shortestBattle, 12.0);
    EXPECT_DOUBLE_EQ(levels[0].longestBattle, 30.0);
    EXPECT_FALSE(levels[0].boss);
    EXPECT_DOUBLE_EQ(levels[0].gemsEarned, 75.0);
    EXPECT_DOUBLE_EQ(levels[0].videosWatched, 1.0);
    EXPECT_EQ(levels[1].runsPlayed, 1);
    EXPECT_EQ(levels[1].runsPassed, 0);
    EXPECT_DOUBLE_EQ(levels[1].attemptsToPass, 0.0) << "nobody passed";
    EXPECT_EQ(levels[1].stuckRuns, 1);
    EXPECT_TRUE(levels[1].boss);
    EXPECT_EQ(levels[1].bossRunsFought, 1);
    EXPECT_DOUBLE_EQ(levels[1].bossWinRate, 1.0);
    EXPECT_DOUBLE_EQ(levels[1].bossFirstAttemptWinRate, 0.0);
    EXPECT_DOUBLE_EQ(levels[1].bossBattleSeconds, 25.0) << "two boss battles";
    EXPECT_DOUBLE_EQ(levels[1].bossGemsEarned, 900.0);
}

TEST(SimReportTest, ARunResultSurvivesItsTripThroughJson) {
    Puzzle::Sim::RunResult run;
    run.runIndex = 3;
    run.seed = 99;
    run.frames = 12345;
    run.stuck = true;
    run.stuckAtLevel = 4;
    run.stuckReason = "a battle that never ended";
    run.levels[4] = Puzzle::Sim::LevelRecord{.attempts = 2, .battleSeconds = 33.5, .shortestBattle = 10.5,
                                             .longestBattle = 23, .gemsEarned = 70, .gemsSpent = 300,
                                             .gemsEarnedEarly = 60, .unitPrice = 45, .armyStrength = 12,
                                             .highestUnitLevel = 5, .videosWatched = 1, .boss = true,
                                             .bossAttempts = 3, .bossBattleSeconds = 90, .bossGemsEarned = 20,
                                             .bossArmyStrength = 11};
    EXPECT_EQ(Puzzle::Sim::RunResultFromJson(Puzzle::Sim::ToJson(run)), run);
    EXPECT_FALSE(Puzzle::Sim::RunResultFromJson(nlohmann::json::parse(R"({"runIndex": 1})")));
}

}  // namespace
}  // namespace kestrel::test
