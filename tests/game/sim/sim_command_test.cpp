// `kestrel sim` played in this process: the report files and their figures.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/sim/sim_command.h"
#include "game/sim/sim_report.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

// A file that cannot be opened gives an empty string, not an error. Parsing that as JSON throws,
// but comparing two missing files would succeed, so a comparison needs its own check that there is
// text.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SimCommandTest, TwoRunsOfTheFirstThreeLevelsWriteTheReport) {
    TempDir dir;
    const std::string out = (dir.path() / "report").string();
    // The rest of the test reads what this run writes, so a failed run has to stop it here. The
    // `report` folder does not exist yet; the command makes it.
    ASSERT_EQ(RunSimCommand({"--levels", "1..3", "--runs", "2", "--policy", "frugal", "--seed", "3", "--out", out,
                             "--in-process"}),
              0);

    const std::string csv = Slurp(dir.path() / "report" / "report.csv");
    std::istringstream lines(csv);
    std::string header;
    std::getline(lines, header);
    // The header is cut just before battle_seconds, which pins the names and order of the first
    // six columns and leaves the later ones free to change.
    EXPECT_EQ(header.substr(0, header.find(",battle_seconds")),
              "level,runs_played,runs_passed,first_attempt_win_rate,attempts_to_pass,most_attempts");
    // The commas on both sides make this match whole column names, and the two names have to stand
    // next to each other.
    EXPECT_NE(header.find(",boss,boss_runs_fought,"), std::string::npos) << header;
    std::vector<std::string> rows;
    // The header line is already consumed, so what is left is one row for each of the levels 1 to
    // 3.
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 6), "1,2,2,") << "both runs played and passed level 1";

    const auto report = nlohmann::json::parse(Slurp(dir.path() / "report" / "report.json"));
    EXPECT_EQ(report["runs"], 2);
    EXPECT_EQ(report["policy"], "frugal");
    ASSERT_EQ(report["runResults"].size(), 2u);
    // Seeds count up from --seed by run index: run 0 plays seed 3 and run 1 plays seed 4.
    EXPECT_EQ(report["runResults"][0]["seed"], 3);
    EXPECT_EQ(report["runResults"][1]["seed"], 4);
    for (const auto& run : report["runResults"]) EXPECT_FALSE(run["stuck"]) << run.dump();
    ASSERT_EQ(report["perLevel"].size(), 3u);
    for (const auto& level : report["perLevel"]) {
        EXPECT_EQ(level["runsPassed"], 2) << level.dump();
        // This is a mean over the runs that passed, and a pass takes at least one attempt, so
        // anything below 1 would be a counting error.
        EXPECT_GE(level["attemptsToPass"].get<double>(), 1.0);
        EXPECT_GT(level["gemsEarned"].get<double>(), 0.0);
        EXPECT_GT(level["battleSeconds"].get<double>(), 0.0);
    }
    EXPECT_NE(Slurp(dir.path() / "report" / "report.svg").find("<svg"), std::string::npos);
    // A PNG file starts with a non-text byte followed by the letters PNG, so the comparison begins
    // at offset 1.
    EXPECT_EQ(Slurp(dir.path() / "report" / "report.png").substr(1, 3), "PNG");
}

TEST(SimCommandTest, ARunStoppedByTheFrameCapIsReportedStuckAtItsLevel) {
    TempDir dir;
    const std::string out = dir.str();
    // The log switch outlives this test, so it is turned back on right after the run; otherwise
    // later tests would lose their log output.
    engine::Debug::SetStderrEnabled(false);
    // Booting alone takes longer than 30 frames.
    EXPECT_EQ(RunSimCommand({"--levels", "1..2", "--runs", "1", "--frame-cap", "30", "--out", out, "--in-process"}), 0);
    engine::Debug::SetStderrEnabled(true);
    const auto report = nlohmann::json::parse(Slurp(dir.path() / "report.json"));
    // Being stuck is a result and not a failure of the command: it exits with 0 above and still
    // writes the report that is read here.
    EXPECT_EQ(report["stuckRuns"], 1);
    EXPECT_EQ(report["runResults"][0]["stuckAtLevel"], 1);
    EXPECT_EQ(report["perLevel"][0]["stuckRuns"], 1);
    // The run is charged to level 1 as stuck but not as played, because it ended before its first
    // battle. The two counts are therefore independent of each other.
    EXPECT_EQ(report["perLevel"][0]["runsPlayed"], 0);
}

TEST(SimCommandTest, TheCheckPrintsWhatFailedAndExitsNonZero) {
    TempDir dir;
    engine::Debug::SetStderrEnabled(false);
    // Captured output has to be fetched before the test's own messages matter, since until then
    // whatever goes to standard output lands in the capture.
    testing::internal::CaptureStdout();
    // Thirty frames end the run during boot: stuck at level 1, nothing fought.
    const int status = RunSimCommand(
        {"--check", "--levels", "1..2", "--runs", "1", "--frame-cap", "30", "--out", dir.str(), "--in-process"});
    const std::string out = testing::internal::GetCapturedStdout();
    engine::Debug::SetStderrEnabled(true);
    // The exit status tells the cases apart: 1 is a gate that ran and failed, 2 further down is a
    // command line that could not be used.
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("FAIL frugal: level 1: run 0 (seed 1) got stuck there"), std::string::npos) << out;
    // Casual plays three runs, numbered 0 to 2 with seeds 1 to 3, so run 2 is its last. The prefix
    // is CURVE here and FAIL for the frugal policy above.
    EXPECT_NE(out.find("CURVE casual: level 1: run 2 (seed 3) got stuck there"), std::string::npos)
        << out << ": listed, the designed curve fails the gate only with --curve";
    EXPECT_NE(out.find("kestrel sim --check: levels 1..2, 1 frugal, 2 engaged and 3 casual runs: "), std::string::npos)
        << out;
    // Each policy gets a folder of its own under --out, while the curve that compares them lies at
    // the top.
    for (const char* report : {"frugal/report.png", "engaged/report.csv", "casual/report.json", "curve.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / report)) << report << ": the reports are written all the same";

    // Usage faults are reported on standard error, so this call needs the other stream captured.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunSimCommand({"--check", "--policy", "engaged", "--out", dir.str()}), 2)
        << "the gate plays all three; a policy is a usage fault";
    testing::internal::GetCapturedStderr();
}

// Three shards of a batch, merged, give the batch's report file for file; the merge
// takes no shard that belongs to another batch, and no incomplete set.
class SimShardTest : public ::testing::Test {
protected:
    // The five simulations run once for the whole suite, since they are the slow part. The tests
    // share the folders, so they must leave the outputs made here as they are and write under
    // names of their own.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        engine::Debug::SetStderrEnabled(false);
        testing::internal::CaptureStderr();
        // One level, three runs: the batch, its three slices, and a slice of another seed.
        auto sim = [](const std::string& shard, const std::string& out, const std::string& seed = "21") {
            // The arguments are the same for the batch and its slices apart from --shard and the
            // folder, so a difference between their reports can come from the slicing alone.
            std::vector<std::string> args{
                "--levels", "1", "--runs", "3", "--seed", seed, "--in-process", "--out", (dir_->path() / out).string()};
            // An empty shard leaves the option out, which plays the whole batch.
            if (!shard.empty()) args.insert(args.end(), {"--shard", shard});
            return RunSimCommand(args);
        };
        // A braced list is evaluated from left to right, so the statuses stand in the order
        // written: the batch, its three slices, then the third slice of the seed 22 batch.
        statuses_ = {sim("", "whole"), sim("1/3", "s1"), sim("2/3", "s2"), sim("3/3", "s3"),
                     sim("3/3", "other-seed", "22")};
        testing::internal::GetCapturedStderr();
        engine::Debug::SetStderrEnabled(true);
    }
    static void TearDownTestSuite() {
        // The suite owns dir_ through a plain pointer: made in SetUpTestSuite, released here and
        // cleared so that nothing holds on to the deleted object.
        delete dir_;
        dir_ = nullptr;
    }
    static std::string Dir(const std::string& name) { return (dir_->path() / name).string(); }
    // Runs `kestrel sim merge`; its status and what it wrote on standard error.
    static std::pair<int, std::string> Merge(const std::vector<std::string>& dirs, const std::string& out) {
        // The first word selects the merge in place of a simulation; the folders follow as plain
        // arguments, in the order the caller gave them.
        std::vector<std::string> args{"merge"};
        for (const std::string& d : dirs) args.push_back(Dir(d));
        args.insert(args.end(), {"--out", Dir(out)});
        testing::internal::CaptureStderr();
        const int status = RunSimCommand(args);
        // Fetching the text also ends the capture. Without that the next call could not start one,
        // because GoogleTest allows a single capture of a stream at a time.
        return {status, testing::internal::GetCapturedStderr()};
    }
    static inline TempDir* dir_ = nullptr;
    static inline std::vector<int> statuses_;
};

TEST_F(SimShardTest, ThreeShardsMergedAreTheWholeBatchsReport) {
    // The suite's setup stores its statuses without judging them, so a simulation that failed
    // there is first noticed here, before its files are read.
    ASSERT_EQ(statuses_, (std::vector<int>{0, 0, 0, 0, 0}));
    const auto shard = nlohmann::json::parse(Slurp(dir_->path() / "s2" / "report.json"));
    // The pair is a start and an open end, counted from 0: [1, 2] holds run 1 and nothing else,
    // which the single run result below confirms.
    EXPECT_EQ(shard["shard"]["runs"], nlohmann::json::array({1, 2})) << "the second slice of three runs is run 1";
    ASSERT_EQ(shard["runResults"].size(), 1u);
    // A slice keeps the seeds its runs have in the whole batch: 21 plus run index 1 is 22. If each
    // shard started again at 21, the merged report could not equal the whole one.
    EXPECT_EQ(shard["runResults"][0]["seed"], 22);

    // Given in any order.
    const auto [status, err] = Merge({"s3", "s1", "s2"}, "merged");
    ASSERT_EQ(status, 0) << err;
    const std::string whole = Slurp(dir_->path() / "whole" / "report.csv");
    // Slurp gives an empty string for a missing file, and two empty strings would compare equal,
    // so the batch's report has to hold at least one line first.
    ASSERT_NE(whole.find('\n'), std::string::npos);
    EXPECT_EQ(Slurp(dir_->path() / "merged" / "report.csv"), whole);
    // The JSON is compared as text, so key order and number formatting must agree as well, and the
    // merged report may not carry a trace of having come from shards.
    EXPECT_EQ(Slurp(dir_->path() / "merged" / "report.json"), Slurp(dir_->path() / "whole" / "report.json"));
}

TEST_F(SimShardTest, TheMergeRefusesShardsOfAnotherBatchOrAnIncompleteSet) {
    ASSERT_EQ(statuses_, (std::vector<int>{0, 0, 0, 0, 0}));
    // Copies of the third slice that claim other levels or other tables.
    auto variant = [](const std::string& name, const std::function<void(nlohmann::json&)>& edit) {
        // Starting from the real third slice and changing one field leaves that field as the only
        // reason for a refusal.
        auto json = nlohmann::json::parse(Slurp(dir_->path() / "s3" / "report.json"));
        edit(json);
        std::filesystem::create_directories(dir_->path() / name);
        WriteFile(dir_->path() / name / "report.json", json.dump());
    };
    // The two numbers are the first and last level, which is why the message speaks of the range
    // 1..2.
    variant("other-levels", [](nlohmann::json& j) { j["levels"] = {1, 2}; });
    variant("other-tables", [](nlohmann::json& j) { j["tables"] = "0123456789abcdef"; });
    struct Case {
        std::vector<std::string> dirs;
        std::string error;
    };
    // In the first three cases s1 and s2 agree, so the odd third folder is the one to be named.
    // Next, s1 and s2 hold runs 0 and 1, which leaves run 2 missing; s3 given twice holds run 2 in
    // both; and `nowhere` is a folder that does not exist.
    const Case cases[] = {
        {{"s1", "s2", "other-seed"}, "other-seed is a shard of another batch: its seed is 22"},
        {{"s1", "s2", "other-levels"}, "other-levels is a shard of another batch: its level range is 1..2"},
        {{"s1", "s2", "other-tables"},
         "other-tables is a shard of another batch: its table version is 0123456789abcdef"},
        {{"s1", "s2"}, "1 of the batch's 3 runs are in none of these folders (the first is run 2): a shard is missing"},
        {{"s1", "s2", "s3", "s3"}, "run 2 is in both"},
        {{"s1", "nowhere"}, "cannot read"},
    };
    for (const Case& c : cases) {
        // All cases share one output folder. That works because none of them may create it, and
        // the single check after the loop then covers them all.
        const auto [status, err] = Merge(c.dirs, "refused");
        // The status is 1 and not 2: the command line is well formed, it is the shards that do not
        // fit together.
        EXPECT_EQ(status, 1) << c.error;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_->path() / "refused")) << "nothing is written";
}

TEST(SimCommandTest, BadArgumentsAreUsageFaults) {
    // The faults range from a reversed range, level 0 and a number too big for 32 bits to trailing
    // text after a valid range. Shards count from 1, so with three of them 0/3 and 4/3 both fall
    // outside, and 2 lacks its total. The last two lists are a merge without folders and no
    // arguments at all.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--levels", "3..1"},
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
                                               {"--levels", "1", "--shard", "0/3"},
                                               {"--levels", "1", "--shard", "4/3"},
                                               {"--levels", "1", "--shard", "2"},
                                               {"--check", "--shard", "1/2"},
                                               {"merge"},
                                               {}}) {
        // Both captures are opened and closed within each turn, because starting a second capture
        // of the same stream is a fatal error in GoogleTest.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunSimCommand(args), 2) << ::testing::PrintToString(args);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
    }
}

TEST(SimReportTest, SummaryCountsFirstWinsAttemptsAndMeansOverTheRunsThatPlayed) {
    using Puzzle::Sim::LevelRecord;
    // Run a wins level 1 at once and run b needs three attempts. On level 2 only b fights the
    // normal battles and only a the boss, so a mean taken over the wrong set of runs gives a
    // different figure.
    Puzzle::Sim::RunResult a, b;
    // Fields not named here keep their defaults. That matters for b, whose firstAttemptWon stays
    // false although it passed.
    a.levels[1] = LevelRecord{.attempts = 1,
                              .passed = true,
                              .firstAttemptWon = true,
                              .battleSeconds = 20,
                              .shortestBattle = 20,
                              .longestBattle = 20,
                              .gemsEarned = 100,
                              .gemsSpent = 40};
    b.levels[1] = LevelRecord{.attempts = 3,
                              .passed = true,
                              .battleSeconds = 60,
                              .shortestBattle = 12,
                              .longestBattle = 30,
                              .gemsEarned = 50,
                              .gemsSpent = 10,
                              .videosWatched = 2};
    b.levels[2] = LevelRecord{.attempts = 2, .battleSeconds = 30, .gemsEarned = 8};
    // A boss level fought by one run: lost once, won on the retry.
    a.levels[2] =
        LevelRecord{.boss = true, .bossAttempts = 2, .bossWon = true, .bossBattleSeconds = 50, .bossGemsEarned = 900};
    b.stuck = true;
    b.stuckAtLevel = 2;
    // The range includes both ends, so levels 1 and 2 give two summaries, with level 1 at index 0.
    const auto levels = Puzzle::Sim::Summarize({a, b}, 1, 2);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_DOUBLE_EQ(levels[0].firstAttemptWinRate, 0.5);
    // Attempts are averaged over the runs that passed: (1 + 3) / 2 = 2.
    EXPECT_DOUBLE_EQ(levels[0].attemptsToPass, 2.0);
    EXPECT_EQ(levels[0].mostAttempts, 3);
    EXPECT_DOUBLE_EQ(levels[0].battleSeconds, 20.0) << "80 s over 4 battles";
    // The extremes are taken across runs: 12 is the smaller of 20 and 12, and 30 the larger of 20
    // and 30.
    EXPECT_DOUBLE_EQ(levels[0].shortestBattle, 12.0);
    EXPECT_DOUBLE_EQ(levels[0].longestBattle, 30.0);
    EXPECT_FALSE(levels[0].boss);
    // Gems and videos are means per run, not per battle: (100 + 50) / 2 = 75 and (0 + 2) / 2 = 1.
    EXPECT_DOUBLE_EQ(levels[0].gemsEarned, 75.0);
    EXPECT_DOUBLE_EQ(levels[0].videosWatched, 1.0);
    // Run a has a record for level 2, but with boss fields alone and no attempts. Such a record
    // does not count as playing the level, which leaves b.
    EXPECT_EQ(levels[1].runsPlayed, 1);
    EXPECT_EQ(levels[1].runsPassed, 0);
    EXPECT_DOUBLE_EQ(levels[1].attemptsToPass, 0.0) << "nobody passed";
    EXPECT_EQ(levels[1].stuckRuns, 1);
    EXPECT_TRUE(levels[1].boss);
    // Boss figures are taken over the runs that fought the boss, here a alone. One win in one run
    // gives a rate of 1, and since it took two attempts the first-attempt rate is 0.
    EXPECT_EQ(levels[1].bossRunsFought, 1);
    EXPECT_DOUBLE_EQ(levels[1].bossWinRate, 1.0);
    EXPECT_DOUBLE_EQ(levels[1].bossFirstAttemptWinRate, 0.0);
    EXPECT_DOUBLE_EQ(levels[1].bossBattleSeconds, 25.0) << "two boss battles";
    // The 900 gems are divided by the one run that fought; spread over both runs they would come
    // out as 450.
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
    // The numbers within this record all differ, so two keys swapped in the conversion would make
    // the comparison fail. The fractions are halves, which a double holds exactly.
    run.levels[4] = Puzzle::Sim::LevelRecord{.attempts = 2,
                                             .battleSeconds = 33.5,
                                             .shortestBattle = 10.5,
                                             .longestBattle = 23,
                                             .gemsEarned = 70,
                                             .gemsSpent = 300,
                                             .gemsEarnedEarly = 60,
                                             .unitPrice = 45,
                                             .armyStrength = 12,
                                             .highestUnitLevel = 5,
                                             .videosWatched = 1,
                                             .boss = true,
                                             .bossAttempts = 3,
                                             .bossBattleSeconds = 90,
                                             .bossGemsEarned = 20,
                                             .bossArmyStrength = 11};
    EXPECT_EQ(Puzzle::Sim::RunResultFromJson(Puzzle::Sim::ToJson(run)), run);
    // Valid JSON that lacks the other fields must give a result that tests false, not a run filled
    // up with defaults.
    EXPECT_FALSE(Puzzle::Sim::RunResultFromJson(nlohmann::json::parse(R"({"runIndex": 1})")));
}

}  // namespace
}  // namespace kestrel::test
