#pragma once
// The balance gate of `kestrel sim --check`: what a curve must hold for the game to
// feel fair to a player who never watches a video.
//
//   - every run played, and passed every level of the range without getting stuck,
//     each within `maxAttempts` battles;
//   - no wall: the first-attempt win rate never falls by more than `wallDrop` from one
//     level to the next (plus one standard error of a rate of one half over the runs
//     that played the level: at 6 runs 100% to 33% is a hard level, 100% to 17% a
//     wall);
//   - the battles of a level last `shortestBattle`..`longestBattle` s of game time on
//     average (the tutorial's first levels may be shorter), and so do its boss battles (a quick win against a weak
//     formation may be shorter, one slow defeat longer: report.csv shows both ends);
//   - the economy never stalls: in every run each level paid at least the price of one
//     unit within its first LevelRecord::kEarlyAttempts battles.
//
// Each broken rule is one line of text naming the level (and the run where it is one
// run's fault); no lines means the curve passed.
#include <string>
#include <vector>

#include "game/sim/sim_report.h"
#include "game/sim/sim_run_result.h"

namespace Puzzle::Sim {

struct BalanceLimits {
    int maxAttempts = 5;
    double wallDrop = 0.5;
    double shortestBattle = 5;
    // The tutorial's fights before this level are set for its hand and end sooner.
    int shortestBattleFrom = 1;
    double longestBattle = 60;
    bool checkBattleLengths = true;
    bool checkEconomy = true;
};

// `levels` summarises `runs` over the range checked (Summarize).
std::vector<std::string> CheckBalance(const std::vector<LevelSummary>& levels, const std::vector<RunResult>& runs,
                                      const BalanceLimits& limits = {});

// The designed curve, on the runs of the three players over the same levels:
//
//   - the first `easyLevels` levels teach: the frugal player wins each of them on the
//     first attempt at least `easyWins` of the time;
//   - from there on, in each block of `blockSize` levels (its last level is the boss
//     level): the frugal player's first-attempt wins on the ordinary levels average
//     `blockWinsLow`..`blockWinsHigh`; at least one of them is a relief level won
//     `reliefWins` of the time; the first third of the block is won more often than
//     the last third (difficulty climbs towards the boss), and the first level after a
//     boss more often than the last ordinary level before it (it drops after it);
//   - every boss is beaten on the first attempt by `bossFirstLow`..`bossFirstHigh` of
//     the frugal runs, and by every run within `bossAttempts` fights;
//   - the engaged player wins more often than the frugal one on every block (as often
//     where the frugal player already wins everything);
//   - the casual player passes every level within `casualAttempts` battles;
//   - the frugal player's battles last `shortestBattle`..`longestBattle` s on average
//     per level (boss battles too), from level `battlesFrom` on.
//
// The end game, the blocks after `bandLastLevel`, keeps its relief levels and its
// bosses but not the band nor the climb: there a grid of 15 cells caps every army (at
// about 5,000 level-0 units), so a defeat no longer buys strength and a weaker player
// who loses a level keeps losing it. Those levels stay as easy as the casual player
// needs.
//
// A rate measured over few runs is only an estimate: a band is breached when the rate
// lies outside it by more than one standard error at the number of battles behind it
// (binomial, taken at the band's edge). A designer who plays many runs gets the band
// nearly as written; the continuous-integration gate, with few runs, catches a curve
// that is clearly off.
struct CurveLimits {
    int easyLevels = 10;
    double easyWins = 0.9;
    int blockSize = 10;
    double blockWinsLow = 0.55, blockWinsHigh = 0.9;
    int bandLastLevel = 80;
    double reliefWins = 0.9;
    double bossFirstLow = 0.3, bossFirstHigh = 0.7;
    int bossAttempts = 4;
    int casualAttempts = 8;
    // The frugal player's battles, from `battlesFrom` on (the tutorial's are shorter).
    double shortestBattle = 10, longestBattle = 45;
    int battlesFrom = 5;
};

struct PolicyRuns {
    std::vector<LevelSummary> levels;  // Summarize of `runs`
    std::vector<RunResult> runs;
};

std::vector<std::string> CheckCurve(const PolicyRuns& frugal, const PolicyRuns& engaged, const PolicyRuns& casual,
                                    const CurveLimits& limits = {});

}  // namespace Puzzle::Sim
