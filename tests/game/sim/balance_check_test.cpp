// The balance gate on made-up runs: a sound curve passes, and each kind of fault is
// named with its level (and run).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/sim/balance_check.h"

namespace kestrel::test {
namespace {

using Puzzle::Sim::LevelRecord;
using Puzzle::Sim::RunResult;

// Levels 1 to 4 are both what each sound run plays and the range handed to Summarize. The faults
// below change levels 2, 3 and 4 by number, so a smaller value would leave them nothing to break.
constexpr int kLevels = 4;

// Two runs that win every level at once in 20 s battles and earn three unit prices.
std::vector<RunResult> SoundRuns() {
    std::vector<RunResult> runs(2);
    for (int i = 0; i < 2; ++i) {
        // Run 0 gets seed 10 and run 1 seed 11. The expected messages quote these pairs, so a
        // change here has to be carried into kFaults.
        runs[static_cast<size_t>(i)].runIndex = i;
        runs[static_cast<size_t>(i)].seed = static_cast<uint64_t>(10 + i);
        for (int level = 1; level <= kLevels; ++level) {
            runs[static_cast<size_t>(i)].levels[level] =
                LevelRecord{.attempts = 1, .passed = true, .firstAttemptWon = true, .battleSeconds = 20,
                            .shortestBattle = 20, .longestBattle = 20, .gemsEarned = 300, .gemsEarnedEarly = 300,
                            .unitPrice = 100};
        }
    }
    return runs;
}

// The runs go in twice: summarized per level, and raw, because a failure line may have to name a
// single run and its seed.
std::vector<std::string> Check(const std::vector<RunResult>& runs) {
    return Puzzle::Sim::CheckBalance(Puzzle::Sim::Summarize(runs, 1, kLevels), runs);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

TEST(BalanceCheckTest, ASoundCurvePasses) { EXPECT_TRUE(Check(SoundRuns()).empty()) << Joined(Check(SoundRuns())); }

// One way to spoil the sound runs in place. The expected text is matched as a substring, so the
// rest of the line may be reworded freely.
struct Fault {
    const char* name;
    std::function<void(std::vector<RunResult>&)> apply;
    const char* expected;  // a line must contain this
};

class BalanceFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(BalanceFaults, AreReportedByLevelAndRun) {
    auto runs = SoundRuns();
    GetParam().apply(runs);
    const auto failures = Check(runs);
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(Joined(failures).find(GetParam().expected), std::string::npos) << Joined(failures);
}

// The first-attempt wins of level 3 in both runs.
void LoseFirstAttemptOfLevel3(std::vector<RunResult>& runs, int runsThatLose) {
    // Needs runsThatLose to be no more than the number of runs. Doubling both the attempts and the
    // seconds keeps a battle at 40 / 2 = 20 s, so the battle length stays as in a sound run and
    // only the win rate falls.
    for (int i = 0; i < runsThatLose; ++i) {
        LevelRecord& r = runs[static_cast<size_t>(i)].levels[3];
        r.firstAttemptWon = false;
        r.attempts = 2;
        r.battleSeconds = 40;
    }
}

const Fault kFaults[] = {
    {"StuckRun",
     [](auto& runs) {
         runs[1].stuck = true;
         runs[1].stuckAtLevel = 3;
         runs[1].stuckReason = "a battle that never ended";
         // Level 3 is left unpassed and level 4 erased so that the records agree with a run that
         // ended at level 3.
         runs[1].levels[3].passed = false;
         runs[1].levels.erase(4);
     },
     "level 3: run 1 (seed 11) got stuck there (a battle that never ended)"},
    {"TooManyAttempts", [](auto& runs) { runs[0].levels[2].attempts = 6; }, "level 2: run 0 (seed 10) needed 6 battles"},
    {"Wall", [](auto& runs) { LoseFirstAttemptOfLevel3(runs, 2); },
     "level 3: a wall: first-attempt wins fell from 100% to 0%"},
    {"ShortBattles",
     [](auto& runs) {
         for (auto& run : runs) run.levels[2].battleSeconds = 3;
     },
     "level 2: battles lasted 3.0 s on average"},
    {"LongBattles",
     [](auto& runs) {
         for (auto& run : runs) run.levels[4].battleSeconds = 75;
     },
     "level 4: battles lasted 75.0 s on average"},
    {"LongBossBattles",
     [](auto& runs) {
         // Only the boss figures change: 150 s over 2 boss battles gives the 75.0 s expected,
         // while the normal battles of level 4 stay at 20 s.
         LevelRecord& r = runs[0].levels[4];
         r.boss = true;
         r.bossAttempts = 2;
         r.bossBattleSeconds = 150;
     },
     "level 4: boss battles lasted 75.0 s on average"},
    {"EconomyStall", [](auto& runs) { runs[1].levels[2].gemsEarnedEarly = 99; },
     "level 2: run 1 (seed 11) earned 99 gems in its first 3 battles, less than one unit (100)"},
    {"TableTooShort", [](auto& runs) { runs[0].levels.erase(4); }, "level 4: run 0 (seed 10) never fought it"},
    {"RunThatFailedToStart", [](auto& runs) { runs[0].error = "cannot start a worker process"; },
     "run 0 (seed 10) did not play: cannot start a worker process"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BalanceFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BalanceCheckTest, AFallOfHalfTheWinsIsAChallengeNotAWall) {
    auto runs = SoundRuns();
    // One loser out of two runs takes the rate from 100% to 50%, which must still pass. The Wall
    // case, with both runs losing, drops it to 0%.
    LoseFirstAttemptOfLevel3(runs, 1);
    EXPECT_TRUE(Check(runs).empty()) << Joined(Check(runs));
}

}  // namespace
}  // namespace kestrel::test
