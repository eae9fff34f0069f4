// The balance gate on made-up runs: a sound curve passes, and each kind of fault is
// named with its level (and run); the designed curve of the three players likewise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/sim/balance_check.h"

namespace kestrel::test {
namespace {

using Puzzle::Sim::LevelRecord;
using Puzzle::Sim::RunResult;

// Four levels give the faults room: most edit level 2, 3 or 4, so an ordinary level stands before
// the faulty one for comparison.
constexpr int kLevels = 4;

// Two runs that win every level at once in 20 s battles and earn three unit prices.
std::vector<RunResult> SoundRuns() {
    // The seeds become 10 and 11 and the run indexes 0 and 1. The expected messages quote both, as
    // in "run 1 (seed 11)", so changing either breaks the fault table below.
    std::vector<RunResult> runs(2);
    for (int i = 0; i < 2; ++i) {
        runs[static_cast<size_t>(i)].runIndex = i;
        runs[static_cast<size_t>(i)].seed = 10 + static_cast<uint64_t>(i);
        for (int level = 1; level <= kLevels; ++level) {
            // Designated initializers must follow the member order of LevelRecord, and members
            // left out keep their defaults. With one attempt per level, the 20 s total is also the
            // length of the single battle.
            runs[static_cast<size_t>(i)].levels[level] = LevelRecord{.attempts = 1,
                                                                     .passed = true,
                                                                     .firstAttemptWon = true,
                                                                     .battleSeconds = 20,
                                                                     .shortestBattle = 20,
                                                                     .longestBattle = 20,
                                                                     .gemsEarned = 300,
                                                                     .gemsEarnedEarly = 300,
                                                                     .unitPrice = 100};
        }
    }
    return runs;
}

// The made-up levels are no tutorial: every one of them has the battle-length floor.
std::vector<std::string> Check(const std::vector<RunResult>& runs) {
    // The limits not set here keep their defaults, so the numbers in the made-up runs and expected
    // messages depend on those defaults.
    Puzzle::Sim::BalanceLimits limits;
    limits.shortestBattleFrom = 1;
    // The summary is asked for levels 1..kLevels whatever the runs contain, so a level erased from
    // a run stays within the range being judged.
    return Puzzle::Sim::CheckBalance(Puzzle::Sim::Summarize(runs, 1, kLevels), runs, limits);
}

// Each line gets its own newline, so an expected text can match only within a single reported
// line, never across two.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

TEST(BalanceCheckTest, ASoundCurvePasses) { EXPECT_TRUE(Check(SoundRuns()).empty()) << Joined(Check(SoundRuns())); }

// One way to spoil the sound runs. A case edits its own fresh copy, so faults do not add up from
// one case to the next.
struct Fault {
    const char* name;
    std::function<void(std::vector<RunResult>&)> apply;
    const char* expected;  // a line must contain this
};

class BalanceFaults : public ::testing::TestWithParam<Fault> {};

// The search runs over all reported lines joined together, because one edit may trip more than one
// limit. The expected text may be just the beginning of a line, but it must match to the letter.
TEST_P(BalanceFaults, AreReportedByLevelAndRun) {
    auto runs = SoundRuns();
    GetParam().apply(runs);
    const auto failures = Check(runs);
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(Joined(failures).find(GetParam().expected), std::string::npos) << Joined(failures);
}

// The first-attempt wins of level 3 in both runs.
void LoseFirstAttemptOfLevel3(std::vector<RunResult>& runs, int runsThatLose) {
    // Marks runs 0..runsThatLose-1 and never restores a win, so the count must not exceed the
    // number of runs. The level stays passed after two attempts, and the total of 40 s keeps the
    // average at 40 / 2 = 20 s, so battle length is not a second fault.
    for (int i = 0; i < runsThatLose; ++i) {
        LevelRecord& r = runs[static_cast<size_t>(i)].levels[3];
        r.firstAttemptWon = false;
        r.attempts = 2;
        r.battleSeconds = 40;
    }
}

// Each entry moves a value just far enough to be unambiguous: EconomyStall earns 99 gems against a
// unit price of 100, and TableTooShort removes level 4 from a run that is not marked as stuck, so
// it is reported as never fought.
const Fault kFaults[] = {
    {"StuckRun",
     [](auto& runs) {
         runs[1].stuck = true;
         runs[1].stuckAtLevel = 3;
         runs[1].stuckReason = "a battle that never ended";
         runs[1].levels[3].passed = false;
         // A run stuck at level 3 never reaches level 4, so its record has to go for the run to be
         // consistent.
         runs[1].levels.erase(4);
     },
     "level 3: run 1 (seed 11) got stuck there (a battle that never ended)"},
    {"TooManyAttempts", [](auto& runs) { runs[0].levels[2].attempts = 6; },
     "level 2: run 0 (seed 10) needed 6 battles"},
    {"Wall", [](auto& runs) { LoseFirstAttemptOfLevel3(runs, 2); },
     "level 3: a wall: first-attempt wins fell from 100% to 0%"},
    {"ShortBattles",
     [](auto& runs) {
         // Both runs change because the message gives the level's average: with one run left at 20
         // s it would be (3 + 20) / 2 = 11.5 s instead of 3.0 s.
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
         // One run is enough here, since run 1 has no boss battles to pull the average down: 150 s
         // over 2 fights gives 75.0 s.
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

// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BalanceCheckTest, AFallOfHalfTheWinsIsAChallengeNotAWall) {
    auto runs = SoundRuns();
    // One loss in two runs takes level 3 from 100% to 50%, which is still accepted.
    LoseFirstAttemptOfLevel3(runs, 1);
    EXPECT_TRUE(Check(runs).empty()) << Joined(Check(runs));
}

// Over six runs a level won by two of them after one won by all may be a hard level
// of one half measured low; one won by a single run is a wall.
TEST(BalanceCheckTest, AFallIsJudgedWithinTheErrorOfItsRuns) {
    std::vector<RunResult> runs;
    // Three copies of the two runs make six. The offset 2 * i keeps the run indexes distinct,
    // 0..5, while the seeds 10 and 11 repeat.
    for (int i = 0; i < 3; ++i)
        for (RunResult run : SoundRuns()) {
            run.runIndex += 2 * i;
            runs.push_back(run);
        }
    // Two wins in six are 33%. The standard error of a one-half rate over six runs is sqrt(0.25 /
    // 6), about 20 points, so 50% is within reach.
    LoseFirstAttemptOfLevel3(runs, 4);
    EXPECT_TRUE(Check(runs).empty()) << Joined(Check(runs));
    // Marks the same four runs again and a fifth, leaving one win in six: 17%, more than 20 points
    // below one half.
    LoseFirstAttemptOfLevel3(runs, 5);
    EXPECT_NE(Joined(Check(runs)).find("level 3: a wall: first-attempt wins fell from 100% to 17%"), std::string::npos)
        << Joined(Check(runs));
}

// The designed curve on made-up runs of the three players over levels 1..30: ten runs
// each; frugal first-attempt wins climb down within each block towards the boss.
namespace curve {

using Puzzle::Sim::PolicyRuns;

// With ten runs one win is worth 10 points, so the percentages in the messages can be read
// straight from the win counts.
constexpr int kRuns = 10;
constexpr int kLast = 30;
// Frugal runs (of ten) that win each position of a block, 1..9, on the first attempt.
constexpr int kBlockWins[9] = {10, 9, 8, 8, 9, 7, 6, 6, 5};

struct Players {
    std::vector<RunResult> frugal, engaged, casual;
};

// Builds kRuns complete runs; firstWon gets a run index from 0 and a level from 1 and decides the
// ordinary battle only. Boss results are set separately, the same for every player.
std::vector<RunResult> Runs(const std::function<bool(int run, int level)>& firstWon) {
    std::vector<RunResult> runs(kRuns);
    for (int i = 0; i < kRuns; ++i) {
        RunResult& run = runs[static_cast<size_t>(i)];
        run.runIndex = i;
        run.seed = 10 + static_cast<uint64_t>(i);
        for (int level = 1; level <= kLast; ++level) {
            const bool won = firstWon(i, level);
            LevelRecord r{.attempts = won ? 1 : 2,
                          .passed = true,
                          .firstAttemptWon = won,
                          .battleSeconds = 20,
                          .shortestBattle = 20,
                          .longestBattle = 20,
                          .gemsEarned = 300,
                          .gemsEarnedEarly = 300,
                          .unitPrice = 100};
            if (level % 10 == 0) {
                r.boss = true;
                r.bossAttempts = i < 5 ? 1 : 2;  // half the runs beat the boss at once
                r.bossWon = true;
                // Runs 0..4 win at once, which is 50%, the middle of the 30%..70% band.
                r.bossFirstAttemptWon = i < 5;
                // The seconds are a total over the fights, so they grow with the attempts to keep
                // each fight at 20 s.
                r.bossBattleSeconds = 20.0 * r.bossAttempts;
            }
            run.levels[level] = r;
        }
    }
    return runs;
}

Players Sound() {
    Players p;
    p.frugal = Runs([](int run, int level) {
        // Boss levels must return before the lookup: level 20 would give index 19 % 10 = 9, past
        // the nine entries. Level 11 reads entry 0 and level 19 entry 8.
        if (level <= 10 || level % 10 == 0) return true;
        return run < kBlockWins[(level - 1) % 10];
    });
    p.engaged = Runs([](int, int) { return true; });
    // Past level 10 only the even runs win at once, a rate of 50%.
    p.casual = Runs([](int run, int level) { return level <= 10 || run % 2 == 0; });
    return p;
}

std::vector<std::string> Check(const Players& p) {
    auto of = [](const std::vector<RunResult>& runs) {
        return PolicyRuns{Puzzle::Sim::Summarize(runs, 1, kLast), runs};
    };
    // The three arguments have the same type, so a swapped order would compile and judge each
    // player by another's rules.
    return Puzzle::Sim::CheckCurve(of(p.frugal), of(p.engaged), of(p.casual));
}

// Sets whether the frugal run won `level` on its first attempt, for runs 0..wins-1 yes.
void FrugalWins(Players& p, int level, int wins) {
    // Rewrites all ten runs, so a later call for the same level replaces the earlier one instead
    // of adding to it.
    for (int i = 0; i < kRuns; ++i) {
        LevelRecord& r = p.frugal[static_cast<size_t>(i)].levels[level];
        r.firstAttemptWon = i < wins;
        r.attempts = i < wins ? 1 : 2;
    }
}

// Meant for levels 10, 20 and 30, since it does not set the boss flag itself. It leaves bossWon
// alone: a run that misses the first attempt still wins on the second.
void BossFirstWins(Players& p, int level, int wins) {
    for (int i = 0; i < kRuns; ++i) {
        LevelRecord& r = p.frugal[static_cast<size_t>(i)].levels[level];
        r.bossFirstAttemptWon = i < wins;
        r.bossAttempts = i < wins ? 1 : 2;
        r.bossBattleSeconds = 20.0 * r.bossAttempts;
    }
}

TEST(CurveCheckTest, ASawToothCurvePasses) { EXPECT_TRUE(Check(Sound()).empty()) << Joined(Check(Sound())); }

struct CurveFault {
    const char* name;
    std::function<void(Players&)> apply;
    const char* expected;  // a line must contain this
};

class CurveFaults : public ::testing::TestWithParam<CurveFault> {};

TEST_P(CurveFaults, AreNamedByLevelOrBlock) {
    // Starts from the sound curve each time. No separate check for an empty list is needed, as the
    // search fails on empty text.
    Players p = Sound();
    GetParam().apply(p);
    const auto failures = Check(p);
    EXPECT_NE(Joined(failures).find(GetParam().expected), std::string::npos) << Joined(failures);
}

const CurveFault kCurveFaults[] = {
    {"TeachingLevelLost", [](Players& p) { FrugalWins(p, 5, 6); },
     "level 5: frugal first-attempt wins 60%, a teaching level wants 90% or more"},
    {"BlockTooEasy",
     [](Players& p) {
         // Stops before level 20, because the boss level is not among the ordinary levels being
         // averaged.
         for (int level = 11; level < 20; ++level) FrugalWins(p, level, 10);
     },
     "levels 11..20: frugal first-attempt wins average 100% on ordinary levels (55%..90%)"},
    {"BlockTooHard",
     [](Players& p) {
         // Three levels with 5 wins and six with 3 make 33 wins in 90 tries, or 37%.
         for (int level = 21; level < 30; ++level) FrugalWins(p, level, level < 24 ? 5 : 3);
     },
     "levels 21..30: frugal first-attempt wins average 37% on ordinary levels"},
    {"NoRelief",
     [](Players& p) {
         // Levels 11, 12 and 15 are the ones with 9 or 10 wins in the sound block; at 8 none
         // reaches 90%.
         FrugalWins(p, 11, 8);
         FrugalWins(p, 12, 8);
         FrugalWins(p, 15, 8);
     },
     "levels 11..20: no relief level (frugal first-attempt wins of 90% or more)"},
    {"NoClimb",
     [](Players& p) {
         // Reads the block backwards: level 11 gets 5 wins and level 19 gets 10. The first three
         // then total 5 + 6 + 6 = 17 of 30 (57%) and the last three 8 + 9 + 10 = 27 of 30 (90%),
         // while the block's average stays the same.
         for (int level = 11; level < 20; ++level) FrugalWins(p, level, kBlockWins[19 - level]);
     },
     "levels 11..20: no climb towards the boss: the first 3 levels won 57% on the first attempt, the last 3 "
     "before the boss 90%"},
    {"NoReliefAfterTheBoss", [](Players& p) { FrugalWins(p, 21, 4); },
     "level 21: no relief after the boss: first-attempt wins 40%, 50% at level 19"},
    {"BossTooEasy", [](Players& p) { BossFirstWins(p, 20, 10); },
     "level 20: the boss fell to the first attempt in 100% of frugal runs (30%..70%)"},
    {"BossTooHard", [](Players& p) { BossFirstWins(p, 30, 1); },
     "level 30: the boss fell to the first attempt in 10% of frugal runs"},
    {"BossBeyondFourFights",
     [](Players& p) {
         // Index 3 gives the seed 13 quoted in the message. Both edits matter: the attempts are
         // used up and the boss is still unbeaten.
         LevelRecord& r = p.frugal[3].levels[30];
         r.bossAttempts = 4;
         r.bossWon = false;
     },
     "level 30: run 3 (seed 13) did not beat the boss within 4 fights"},
    {"EngagedNoBetter", [](Players& p) { p.engaged = p.frugal; },
     "levels 11..20: the engaged player wins 76% on the first attempt, no more than the frugal one (76%)"},
    {"CasualWall", [](Players& p) { p.casual[1].levels[17].attempts = 9; },
     "casual: level 17: run 1 (seed 11) needed 9 battles (at most 8)"},
    {"CasualStuck",
     [](Players& p) {
         p.casual[2].stuck = true;
         p.casual[2].stuckAtLevel = 25;
         p.casual[2].stuckReason = "12 battles fought there";
         p.casual[2].levels[25].passed = false;
         // Nothing after the stuck level was played, so levels 26..30 are removed from this run.
         for (int level = 26; level <= kLast; ++level) p.casual[2].levels.erase(level);
     },
     "casual: level 25: run 2 (seed 12) got stuck there (12 battles fought there)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CurveFaults, ::testing::ValuesIn(kCurveFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten runs measure a rate to about 15 points: a boss won at once by two of them may
// still be one of 30%, one won by one of them is not.
TEST(CurveCheckTest, ARateCountsWithinOneStandardErrorOfItsBand) {
    Players p = Sound();
    // Tests both edges of the 30%..70% band: 20% lies 10 points below it and 80% at level 30 lies
    // 10 points above, each within the error of about 15.
    BossFirstWins(p, 20, 2);
    BossFirstWins(p, 30, 8);
    EXPECT_TRUE(Check(p).empty()) << Joined(Check(p));
    // At 10% the boss is 20 points below the band, beyond that error. Level 30 keeps its 8 wins,
    // so the search names level 20.
    BossFirstWins(p, 20, 1);
    EXPECT_NE(Joined(Check(p)).find("level 20: the boss fell"), std::string::npos);
}

}  // namespace curve

}  // namespace
}  // namespace kestrel::test
